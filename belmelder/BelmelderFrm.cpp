// The alarm window: beeps, lists the due entries of the hand-off file and removes the file,
// plays the alarm sound once it is on the screen, and puts an entry off when asked.
#include "BelmelderFrm.h"

#include "AlarmSoundRepeater.h"
#include "SluimerPanel.h"
#include "accessibleroles.h"
#include "application.h"
#include "clock.h"
#include "dialogparts.h"
#include "errors.h"
#include "handoff.h"
#include "messages.h"
#include "plaintext.h"
#include "programfolder.h"
#include "records.h"
#include "sluimer.h"

#include <QApplication>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScreen>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

using Core::Layouts::Alarm;
namespace AlarmRecord = Core::AlarmRecord;

namespace {

// The window was laid out for a font whose lines are 13 pixels high, in a client area of
// 324 x 203 with a list of 305 x 137; the same proportions hold here, grown with the font.
constexpr int DesignLineHeight = 13;
constexpr int DesignWidth = 324;
constexpr int DesignListHeight = 137;

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    return Ui::namedLabel(parent, QLatin1String(name), text);
}

} // namespace

TBelmelderForm::TBelmelderForm(const QString &programFolder, QWidget *parent)
    : QWidget(parent)
    , m_programFolder(programFolder)
    , m_beeper([] { QApplication::beep(); })
    , m_alarmSound(new AlarmSoundRepeater(this))
    , m_clock(&Core::Clock::system())
{
    FormCreate();
}

TBelmelderForm::~TBelmelderForm() = default;

void TBelmelderForm::FormCreate()
{
    setObjectName(QStringLiteral("BelmelderForm"));
    Ui::announceAsWindow(this);
    setWindowTitle(QStringLiteral("Belmelder"));
    // A fixed dialog frame with only a close box, above every other window: an alarm must be
    // seen.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);

    Afspraken_Bevel = new QFrame(this);
    Afspraken_Bevel->setObjectName(QStringLiteral("Afspraken_Bevel"));
    Afspraken_Bevel->setFrameStyle(QFrame::Box | QFrame::Sunken);
    AfsprakenList = new QListWidget(Afspraken_Bevel);
    AfsprakenList->setObjectName(QStringLiteral("AfsprakenList"));
    AfsprakenList->setAccessibleName(QStringLiteral("Afspraken"));
    AfsprakenList->setSelectionMode(QAbstractItemView::SingleSelection);
    AfsprakenList->installEventFilter(this);
    auto *listLayout = new QVBoxLayout(Afspraken_Bevel);
    listLayout->setContentsMargins(7, 7, 7, 7);
    listLayout->addWidget(AfsprakenList);
    // Every move of the selection, by mouse or by keyboard, shows that entry; a click on the
    // selected entry shows it afresh, undoing what was typed into the description box.
    connect(AfsprakenList, &QListWidget::currentRowChanged, this, [this] { AfsprakenListClick(); });
    connect(AfsprakenList, &QListWidget::itemClicked, this, [this] { AfsprakenListClick(); });

    AfpraakTekst_Edit = new QLineEdit(this);
    AfpraakTekst_Edit->setObjectName(QStringLiteral("AfpraakTekst_Edit"));
    AfpraakTekst_Edit->setAccessibleName(QStringLiteral("Beschrijving"));
    QPalette editPalette = AfpraakTekst_Edit->palette();
    editPalette.setColor(QPalette::Base, editPalette.color(QPalette::Button));
    AfpraakTekst_Edit->setPalette(editPalette);

    // Like a speed button it never takes the keyboard: only a deliberate click closes with it.
    Sluiten_Btn =
        Ui::speedButton(this, QStringLiteral("Sluiten_Btn"), QStringLiteral("Sluiten"),
                        QStringLiteral("Sluit venster"), QStringLiteral(":/belmelder/sluiten.svg"));
    Sluiten_Btn->setAutoRaise(false);
    Sluiten_Btn->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    connect(Sluiten_Btn, &QToolButton::clicked, this, [this] { Sluiten_BtnClick(); });

    Bevel2 = new QFrame(this);
    Bevel2->setObjectName(QStringLiteral("Bevel2"));
    Bevel2->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    DatumLbl = makeLabel(Bevel2, "DatumLbl", QStringLiteral("Datum:"));
    Datum = makeLabel(Bevel2, "Datum", QStringLiteral("Datum"));
    AlarmTijdLbl = makeLabel(Bevel2, "AlarmTijdLbl", QStringLiteral("Alarmtijd:"));
    AlarmTijd = makeLabel(Bevel2, "AlarmTijd", QStringLiteral("AlarmTijd"));
    TijdLbl = makeLabel(Bevel2, "TijdLbl", QStringLiteral("Tijd:"));
    Tijd = makeLabel(Bevel2, "Tijd", QStringLiteral("Tijd"));
    auto *details = new QHBoxLayout(Bevel2);
    details->setContentsMargins(4, 3, 4, 3);
    details->setSpacing(4);
    for (QLabel *label : {DatumLbl, Datum, AlarmTijdLbl, AlarmTijd, TijdLbl, Tijd}) {
        details->addWidget(label);
        // A value stands close to its caption; the next caption stands further off.
        if (label == Datum || label == AlarmTijd)
            details->addSpacing(8);
    }
    details->addStretch();

    auto *bottom = new QHBoxLayout;
    bottom->setSpacing(7);
    bottom->addWidget(Sluiten_Btn);
    bottom->addWidget(Bevel2, 1);

    // Below them the snooze controls, their button in a column with Sluiten.
    m_sluimer = new SluimerPanel(this);
    m_sluimer->setKeyGuard([this] { return closeKeysAccepted(); });
    m_sluimer->alignWith(Sluiten_Btn);
    // Enter and Esc belong to the list: after a snooze, also one chosen in the list of minutes,
    // the keyboard goes back to it. The wait for stray keys is not started again.
    connect(m_sluimer, &SluimerPanel::snoozeRequested, this, [this] {
        Sluimer_BtnClick();
        AfsprakenList->setFocus();
    });

    auto *main = new QVBoxLayout(this);
    main->setContentsMargins(1, 1, 1, 1);
    main->setSpacing(2);
    main->addWidget(Afspraken_Bevel, 1);
    main->addWidget(AfpraakTekst_Edit);
    main->addLayout(bottom);
    main->addWidget(m_sluimer);
    main->setSizeConstraint(QLayout::SetFixedSize);

    setTabOrder(AfsprakenList, AfpraakTekst_Edit);
    AlarmData.clear();
    fitToContents();
}

void TBelmelderForm::setCloseKeyDelay(int milliseconds)
{
    m_closeKeyDelay = milliseconds;
}

bool TBelmelderForm::closeKeysAccepted() const
{
    if (m_closeKeyDelay <= 0)
        return true;
    return m_activeSince.isValid() && m_activeSince.elapsed() >= m_closeKeyDelay;
}

void TBelmelderForm::setBeeper(Beeper beeper)
{
    m_beeper = std::move(beeper);
}

void TBelmelderForm::setVisible(bool visible)
{
    if (visible && !m_formShown) {
        m_formShown = true;
        if (!FormShow())
            return;
        centreOnScreen();
    }
    QWidget::setVisible(visible);
}

bool TBelmelderForm::FormShow()
{
    m_beeper();
    const QString path = Core::ProgramFolder::pathIn(m_programFolder, Core::DataFiles::Alarm);
    std::optional<QStringList> entries;
    try {
        // Read and removed in one step: another alarm window started just now cannot list the
        // same entries, and Planwacht adds a later check's entries to a new file.
        entries = Core::HandOff::take(path);
    } catch (const Core::PlatformError &error) {
        // The window opens all the same, empty, so it closes as ever; the file is left alone,
        // as nobody has seen what it holds. The error box follows once the window is up.
        AlarmData.clear();
        AfsprakenListClick();
        const QString text = error.text();
        QTimer::singleShot(0, this, [text] { Ui::Application::reportError(text); });
        fitToContents();
        return true;
    }
    if (!entries) {
        Ui::Messages::information(nullptr, QStringLiteral("Geen afspraken"));
        return false;
    }
    showEntries(*entries);
    fitToContents();
    AfsprakenList->setFocus();
    return true;
}

void TBelmelderForm::showEntries(const QStringList &lines)
{
    AlarmData = lines;
    const int count = Alarm.completeRecordCount(AlarmData.size());
    for (int i = 0; i < count; ++i)
        AfsprakenList->addItem(Core::recordLine(AlarmData, Alarm, i, AlarmRecord::Beschrijving));
    {
        // Selecting from code is no click; the details follow explicitly below.
        const QSignalBlocker blocker(AfsprakenList);
        AfsprakenList->setCurrentRow(0);
    }
    AfsprakenListClick();
}

void TBelmelderForm::AfsprakenListClick()
{
    const int k = AfsprakenList->currentRow();
    m_sluimer->setEnabled(k >= 0 && k < AfsprakenList->count());
    if (k < 0 || k >= AfsprakenList->count()) {
        for (QLabel *label : {Datum, AlarmTijd, Tijd})
            setValue(label, Core::NotApplicable);
        AfpraakTekst_Edit->clear();
        return;
    }
    setValue(Datum, Core::recordLine(AlarmData, Alarm, k, AlarmRecord::Datum));
    setValue(AlarmTijd, Core::recordLine(AlarmData, Alarm, k, AlarmRecord::AlarmTijd));
    setValue(Tijd, Core::recordLine(AlarmData, Alarm, k, AlarmRecord::Tijd));
    AfpraakTekst_Edit->setText(AfsprakenList->item(k)->text());
    // A long description is read from its beginning.
    AfpraakTekst_Edit->setCursorPosition(0);
}

bool TBelmelderForm::AfsprakenListKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape)
        return false;
    // Someone typing elsewhere when the alarm takes the keyboard must not close it unseen: a
    // key that comes too soon, or one held down since before, is swallowed.
    if (event->isAutoRepeat() || !closeKeysAccepted())
        return true;
    close();
    return true;
}

void TBelmelderForm::Sluiten_BtnClick()
{
    close();
}

// The selected entry's alarm comes back from "Planwacht.dat", which a running Planwacht picks up
// by itself; only once that is written does the entry leave the list.
void TBelmelderForm::Sluimer_BtnClick()
{
    const int k = AfsprakenList->currentRow();
    if (k < 0 || k >= AfsprakenList->count())
        return;
    const Core::Sluimer::Snoozed snoozed =
        Core::Sluimer::snooze(m_programFolder, Core::recordLines(AlarmData, Alarm, k),
                              m_clock->now(), m_sluimer->minutes());
    if (!snoozed.done) {
        Ui::Messages::warning(this, snoozed.message);
        return;
    }
    // The appointment was gone from the file: the user learns it came back as a new one.
    if (!snoozed.message.isEmpty())
        Ui::Messages::information(this, snoozed.message);
    removeEntry(k);
}

// Item i keeps belonging to record i; the next entry is shown, and with none left the window
// closes, which ends the sound.
void TBelmelderForm::removeEntry(int k)
{
    AlarmData.remove(Alarm.line(k, 0), Alarm.stride);
    {
        const QSignalBlocker blocker(AfsprakenList);
        delete AfsprakenList->takeItem(k);
        AfsprakenList->setCurrentRow(qMin(k, AfsprakenList->count() - 1));
    }
    AfsprakenListClick();
    if (AfsprakenList->count() == 0)
        close();
}

bool TBelmelderForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AfsprakenList && event->type() == QEvent::KeyPress)
        return AfsprakenListKeyDown(static_cast<QKeyEvent *>(event));
    return QWidget::eventFilter(watched, event);
}

void TBelmelderForm::changeEvent(QEvent *event)
{
    // The wait for Enter and Esc starts afresh whenever the window gets the keyboard.
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            m_activeSince.start();
        else
            m_activeSince.invalidate();
    }
    QWidget::changeEvent(event);
}

bool TBelmelderForm::event(QEvent *event)
{
    if (event->type() == QEvent::Paint && !m_firstPaintSeen) {
        m_firstPaintSeen = true;
        // The frame the window manager adds is known only once the window is on the screen;
        // the first placement counted without it, so the window is centred once more with it.
        if (frameGeometry() != geometry())
            QTimer::singleShot(0, this, [this] { centreOnScreen(); });
        // The sound follows once the alarm can be seen: loading it never holds the window up.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                m_alarmSound->start(m_programFolder);
        });
    }
    return QWidget::event(event);
}

void TBelmelderForm::closeEvent(QCloseEvent *event)
{
    m_alarmSound->stop();
    QWidget::closeEvent(event);
}

void TBelmelderForm::setValue(QLabel *label, const QString &text)
{
    // A value from a damaged file may be too long to stand in the window; it is shortened on
    // the screen, and its hint shows it whole.
    Ui::showShortened(label, text, m_maxValueWidth);
}

void TBelmelderForm::fitToContents()
{
    // Fonts and the style are settled when a widget is first polished, so measure after that.
    ensurePolished();
    const QFontMetrics metrics(font());
    m_maxValueWidth =
        qMax(metrics.horizontalAdvance(QStringLiteral("00-00-0000")), screenArea().width() / 5);
    // Each value label is as wide as its widest value in the file, so the window keeps its size
    // while the selection moves.
    auto widest = [&](int offset, const QString &form) {
        int width =
            qMax(metrics.horizontalAdvance(form), metrics.horizontalAdvance(Core::NotApplicable));
        for (int i = 0; i < AfsprakenList->count(); ++i)
            width = qMax(width,
                         metrics.horizontalAdvance(Core::recordLine(AlarmData, Alarm, i, offset)));
        return qMin(width, m_maxValueWidth);
    };
    Datum->setMinimumWidth(widest(AlarmRecord::Datum, QStringLiteral("00-00-0000")));
    AlarmTijd->setMinimumWidth(widest(AlarmRecord::AlarmTijd, QStringLiteral("00:00")));
    Tijd->setMinimumWidth(widest(AlarmRecord::Tijd, QStringLiteral("00:00")));

    const double scale = qMax(1.0, double(metrics.height()) / DesignLineHeight);
    const QMargins margins = layout()->contentsMargins();
    Afspraken_Bevel->setMinimumWidth(0);
    // Before the window is first shown its children's changes do not reach the layouts by
    // themselves, and each layout keeps its own measure.
    const auto invalidateAll = [this] {
        for (QWidget *each : findChildren<QWidget *>())
            each->updateGeometry();
        for (QLayout *each : findChildren<QLayout *>())
            each->invalidate();
        layout()->invalidate();
    };
    invalidateAll();
    layout()->activate();
    const int width = qMax(qRound(DesignWidth * scale), layout()->minimumSize().width());
    Afspraken_Bevel->setMinimumWidth(width - margins.left() - margins.right());
    AfsprakenList->setMinimumHeight(qRound(double(DesignListHeight) * width / DesignWidth));
    invalidateAll();
    layout()->activate();
}

QScreen *TBelmelderForm::screenUnderMouse()
{
    // The screen the user works on: the one under the mouse pointer.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    return screen ? screen : QGuiApplication::primaryScreen();
}

QRect TBelmelderForm::screenArea() const
{
    const QScreen *screen = screenUnderMouse();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

void TBelmelderForm::centreOnScreen()
{
    Ui::centreOnScreen(this, screenUnderMouse());
}
