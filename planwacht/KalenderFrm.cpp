// The calendar picker for the date of an appointment.
#include "KalenderFrm.h"

#include "clock.h"
#include "dialogparts.h"
#include "editing.h"

#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

// Lets the user pick a date from a grid that holds a single month, with buttons that step by a
// month or a year or jump to today. The grid's selected date is the dialog's one copy of the
// choice: datum() reads it, and the month and year labels are derived from it. Steps and jumps go
// through setDatum(), which moves the allowed range, the selection and the page together and then
// rewrites the labels. A cancel does not put the earlier date back, so a caller must look at the
// dialog's result before using datum().
TKalenderForm::TKalenderForm(const Core::Clock &clock, QWidget *parent)
    : QDialog(parent)
    , m_clock(clock)
{
    setObjectName(QStringLiteral("KalenderForm"));
    setWindowTitle(QStringLiteral("Kalender"));

    // One month at a time, Sunday first; the days of the months around it are left blank and
    // cannot be chosen, so clicks and arrow keys stay within the month shown.
    Calendar = new QCalendarWidget(this);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->setAccessibleName(QStringLiteral("Kalender"));
    Calendar->setFirstDayOfWeek(Qt::Sunday);
    Calendar->setNavigationBarVisible(false);
    Calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    Calendar->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    // Without this, typing digits on the grid would open Qt's own date editor over it.
    Calendar->setDateEditEnabled(false);
    Calendar->setMinimumSize(225, 105);
    // The grid is an inner child of QCalendarWidget without a public accessor, so it is looked up
    // by type. If none is found, the recolouring, the key filter and the focus proxy are left out
    // and the rest of the dialog is built as usual.
    if (auto *raster = Calendar->findChild<QAbstractItemView *>()) {
        QPalette colors = raster->palette();
        // The grid paints days outside the allowed range on the window colour and days of other
        // months in the disabled text colour: both the colour of the empty grid.
        const QColor background = colors.color(QPalette::Active, QPalette::Base);
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            colors.setColor(group, QPalette::Window, background);
        colors.setColor(QPalette::Disabled, QPalette::Text, background);
        raster->setPalette(colors);
        Ui::filterKeyPresses(this, {raster},
                             [this](const QKeyEvent *key) { return CalendarKeyDown(key); });
        setFocusProxy(raster);
    }
    // A double-click on the chosen day confirms it (Enter is taken in CalendarKeyDown).
    connect(Calendar, &QCalendarWidget::activated, this, &TKalenderForm::Ok_BtnClick);

    QFont bold = font();
    bold.setBold(true);
    Maand = Ui::namedLabel(this, QStringLiteral("Maand"));
    Maand->setFont(bold);
    // Measured in the bold font the label uses, so that changing to a short month name does not
    // narrow the column beside the grid.
    Maand->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(QStringLiteral("September")) + 4);
    Jaar = Ui::namedLabel(this, QStringLiteral("Jaar"));
    Jaar->setFont(bold);

    auto button = [this](const char *name, const QString &caption, const QString &hint,
                         const QString &picture = {}) {
        return Ui::speedButton(this, QString::fromLatin1(name), caption, hint, picture);
    };
    JaarTerug_Btn =
        button("JaarTerug_Btn", QStringLiteral("<<"), QStringLiteral("Ga een jaar terug"));
    MaandTerug_Btn =
        button("MaandTerug_Btn", QStringLiteral("<"), QStringLiteral("Ga een maand terug"));
    MaandVooruit_Btn =
        button("MaandVooruit_Btn", QStringLiteral(">"), QStringLiteral("Ga een maand vooruit"));
    JaarVooruit_Btn =
        button("JaarVooruit_Btn", QStringLiteral(">>"), QStringLiteral("Ga een jaar vooruit"));
    Nu_Btn = button("Nu_Btn", QStringLiteral("&Nu"), QStringLiteral("De datum van nu"));
    Ok_Btn = button("Ok_Btn", QStringLiteral("&OK"), {}, QStringLiteral(":/icons/ok.svg"));
    Annuleren_Btn = button("Annuleren_Btn", QStringLiteral("&Annuleren"), {},
                           QStringLiteral(":/icons/annuleren.svg"));
    for (QToolButton *button : {JaarTerug_Btn, MaandTerug_Btn, MaandVooruit_Btn, JaarVooruit_Btn})
        button->setMinimumWidth(26);
    connect(JaarTerug_Btn, &QToolButton::clicked, this, &TKalenderForm::JaarTerug_BtnClick);
    connect(MaandTerug_Btn, &QToolButton::clicked, this, &TKalenderForm::MaandTerug_BtnClick);
    connect(MaandVooruit_Btn, &QToolButton::clicked, this, &TKalenderForm::MaandVooruit_BtnClick);
    connect(JaarVooruit_Btn, &QToolButton::clicked, this, &TKalenderForm::JaarVooruit_BtnClick);
    connect(Nu_Btn, &QToolButton::clicked, this, &TKalenderForm::Nu_BtnClick);
    connect(Ok_Btn, &QToolButton::clicked, this, &TKalenderForm::Ok_BtnClick);
    connect(Annuleren_Btn, &QToolButton::clicked, this, &TKalenderForm::Annuleren_BtnClick);
    B1 = Ui::line(this, QStringLiteral("B1"), Qt::Vertical);
    B2 = Ui::line(this, QStringLiteral("B2"), Qt::Vertical);

    auto *right = new QVBoxLayout;
    right->addWidget(Maand);
    right->addWidget(Jaar);
    right->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    buttons->addWidget(Ok_Btn);
    buttons->addWidget(Annuleren_Btn);
    buttons->addSpacing(4);
    buttons->addWidget(B1);
    buttons->addSpacing(4);
    buttons->addWidget(JaarTerug_Btn);
    buttons->addWidget(MaandTerug_Btn);
    buttons->addWidget(MaandVooruit_Btn);
    buttons->addWidget(JaarVooruit_Btn);
    buttons->addSpacing(4);
    buttons->addWidget(B2);
    buttons->addSpacing(4);
    buttons->addWidget(Nu_Btn);
    buttons->addStretch(1);
    auto *raster = new QGridLayout(this);
    raster->setContentsMargins(4, 4, 4, 4);
    raster->setSpacing(4);
    raster->addWidget(Calendar, 0, 0);
    raster->addLayout(right, 0, 1);
    raster->addLayout(buttons, 1, 0, 1, 2);
    Ui::makeDialogWindow(this, QSize(300, 129));

    // Until the first use the grid holds the day the program started.
    setDatum(m_clock.now().date());
}

QDate TKalenderForm::datum() const
{
    return Calendar->selectedDate();
}

void TKalenderForm::setDatum(QDate datum)
{
    // The range must move before the selection, because QCalendarWidget forces a selected date
    // into the range in force: going from January to 15 February the other way round would end on
    // 31 January. For 15 February 2024 the month has 29 days, so the range is 1 February plus 28
    // days, up to the 29th. `datum` has to be valid, since its year and month build the range.
    const QDate first(datum.year(), datum.month(), 1);
    Calendar->setDateRange(first, first.addDays(first.daysInMonth() - 1));
    Calendar->setSelectedDate(datum);
    Calendar->setCurrentPage(datum.year(), datum.month());
    ZetDatum();
}

// Reads the date back from the grid, so it must run after the selection is set and once both
// labels exist. Arrow keys and clicks need no call: the range holds one month, so they cannot
// change the month or year.
void TKalenderForm::ZetDatum()
{
    Maand->setText(Core::Kalender::monthName(datum().month()));
    Jaar->setText(QString::number(datum().year()));
}

void TKalenderForm::step(int months)
{
    // The year buttons ask for twelve months in one call, so they share the month buttons' rules
    // for the day. The result goes through setDatum() because the new month lies outside the
    // present range.
    setDatum(Core::Kalender::step(datum(), months));
}

void TKalenderForm::JaarTerug_BtnClick()
{
    step(-12);
}

void TKalenderForm::MaandTerug_BtnClick()
{
    step(-1);
}

void TKalenderForm::MaandVooruit_BtnClick()
{
    step(1);
}

void TKalenderForm::JaarVooruit_BtnClick()
{
    step(12);
}

// Straight to today, whatever month the grid showed before.
void TKalenderForm::Nu_BtnClick()
{
    setDatum(m_clock.now().date());
}

void TKalenderForm::Ok_BtnClick()
{
    accept();
}

void TKalenderForm::Annuleren_BtnClick()
{
    reject();
}

// Enter confirms and Escape cancels whatever the shift state; every other key moves on the grid.
bool TKalenderForm::CalendarKeyDown(const QKeyEvent *key)
{
    return Ui::okCancelKey(key, this);
}

// Puts the focus on the grid at each showing, since the filter for Enter and Escape watches the
// grid and the arrow keys act there.
void TKalenderForm::showEvent(QShowEvent *event)
{
    Calendar->setFocus();
    QDialog::showEvent(event);
}
