// The position dialog that places the main window on the screen.
#include "PositieFrm.h"

#include "application.h"
#include "appointmentbook.h"
#include "dialogparts.h"

#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

namespace {

// Shared set-up of both sliders. The range of 0 to 100 holds only until setSliders() fits it to
// the screen and the window.
QSlider *slider(QWidget *parent, const char *name, Qt::Orientation direction,
                const QString &accessibleNameOf)
{
    auto *s = new QSlider(direction, parent);
    s->setObjectName(QString::fromLatin1(name));
    s->setAccessibleName(accessibleNameOf);
    s->setRange(0, 100);
    s->setSingleStep(1);
    s->setTickPosition(direction == Qt::Horizontal ? QSlider::TicksBelow : QSlider::TicksRight);
    // An interval as long as the whole range leaves tick marks at the two ends only;
    // setSliderRange() keeps it so for the real maximum.
    s->setTickInterval(100);
    return s;
}

// A maximum that would lie below 0 (a window larger than the screen) is not taken.
void setSliderRange(QSlider *slider, QLabel *high, int maximum, int position)
{
    // Both setMaximum(), which may pull the value down, and setValue() can emit valueChanged.
    // Unblocked, that would run the TrackBarChange slots and move the window while the dialog is
    // only reading its place.
    const QSignalBlocker quiet(slider);
    if (maximum >= 0) {
        slider->setMaximum(maximum);
        // A window exactly as large as the screen gives maximum 0. The interval stays at least 1,
        // because QSlider takes 0 as a request to choose an interval itself.
        slider->setTickInterval(std::max(1, maximum));
    }
    // QSlider clamps the value to its range: a window at -8 puts the thumb at 0, while the
    // position label set by setSliders() still reads -8.
    slider->setValue(position);
    high->setText(QString::number(maximum));
}

} // namespace

// Builds the widgets, connects them and lays them out, but reads nothing from the window yet:
// prepare() does that at each opening. While the dialog is open every slider move or button moves
// the real window at once, so OK only has to store the place and cancelling has to move the window
// back. Both references must outlive the dialog.
TPositieBox::TPositieBox(QWidget &window, Core::AppointmentBook &book, QWidget *parent)
    : QDialog(parent)
    , m_window(window)
    , m_book(book)
{
    setObjectName(QStringLiteral("PositieBox"));
    setWindowTitle(QStringLiteral("Planwacht - Positie"));

    auto label = [this](const char *name, const QString &text) {
        return Ui::namedLabel(this, QString::fromLatin1(name), text);
    };
    // Speed buttons take no focus: the keyboard stays on a slider, where Enter and Esc work.
    auto button = [this](const char *name, const QString &caption, const QString &hint,
                         const QString &picture = {}) {
        return Ui::speedButton(this, QString::fromLatin1(name), caption, hint, picture);
    };
    H1 = label("H1", QStringLiteral("0"));
    H2 = label("H2", QStringLiteral("100"));
    V1 = label("V1", QStringLiteral("0"));
    V2 = label("V2", QStringLiteral("100"));
    H_Lbl = label("H_Lbl", QStringLiteral("0"));
    H_Lbl->setAlignment(Qt::AlignCenter);
    H_Lbl->setMinimumWidth(105);
    V_Lbl = label("V_Lbl", QStringLiteral("0"));
    // Room for five characters, so the label keeps its width while the number changes under a
    // moving slider.
    V_Lbl->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QStringLiteral("00000")));
    Horizontaal_TrackBar =
        slider(this, "Horizontaal_TrackBar", Qt::Horizontal, QStringLiteral("Horizontale positie"));
    Horizontaal_TrackBar->setMinimumWidth(151);
    Verticaal_TrackBar =
        slider(this, "Verticaal_TrackBar", Qt::Vertical, QStringLiteral("Verticale positie"));
    Verticaal_TrackBar->setMinimumHeight(105);
    // 0 at the top, and the arrow keys move the way the thumb points.
    Verticaal_TrackBar->setInvertedAppearance(true);
    Verticaal_TrackBar->setInvertedControls(true);
    setTabOrder(Horizontaal_TrackBar, Verticaal_TrackBar);

    Centreer_Btn =
        button("Centreer_Btn", QStringLiteral("&Centreer"), QStringLiteral("Centreer op scherm"));
    Centreer_Btn->setMinimumSize(81, 23);
    Hoeken_Lbl = label("Hoeken_Lbl", QStringLiteral("Hoeken:"));
    LinksBoven_Btn = button("LinksBoven_Btn", QStringLiteral("\u2196"),
                            QStringLiteral("Plaats venster in linker bovenhoek van desktop"));
    RechtsBoven_Btn = button("RechtsBoven_Btn", QStringLiteral("\u2197"),
                             QStringLiteral("Plaats venster in rechter bovenhoek van desktop"));
    LinksOnder_Btn = button("LinksOnder_Btn", QStringLiteral("\u2199"),
                            QStringLiteral("Plaats venster in linker benedenhoek van desktop"));
    RechtsOnder_Btn = button("RechtsOnder_Btn", QStringLiteral("\u2198"),
                             QStringLiteral("Plaats venster in rechter benedenhoek van desktop"));
    Help_Lbl = label("Help_Lbl",
                     QStringLiteral("Verschuif de balken om de positie van het Planwacht-venster "
                                    "op het scherm te regelen of gebruik de knop Centreer om het "
                                    "venster te centreren. Met de pijltjes kan het venster in een "
                                    "hoek worden geplaatst."));
    Help_Lbl->setWordWrap(true);
    Help_Lbl->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // 24 average characters, but at least 150 pixels: at 7 pixels a character that is 168, at 6 it
    // would be 144 and becomes 150. The fixed width settles where the text wraps, and so how high
    // it gets.
    Help_Lbl->setFixedWidth(std::max(150, QFontMetrics(font()).averageCharWidth() * 24));
    // The same pictures as OK and Annuleren of the other dialogs.
    Ok_Btn = button("Ok_Btn", QStringLiteral("&OK"),
                    QStringLiteral("Sluit venster en voer wijzigingen door"),
                    QStringLiteral(":/icons/ok.svg"));
    Ok_Btn->setMinimumSize(57, 23);
    Annuleren_Btn = button("Annuleren_Btn", QStringLiteral("&Annuleren"),
                           QStringLiteral("Sluit venster en maak wijzigingen ongedaan"),
                           QStringLiteral(":/icons/annuleren.svg"));
    Annuleren_Btn->setMinimumSize(80, 23);

    // valueChanged is silenced wherever code sets a slider, so it stands for the user's moves.
    connect(Horizontaal_TrackBar, &QSlider::valueChanged, this,
            &TPositieBox::Horizontaal_TrackBarChange);
    connect(Verticaal_TrackBar, &QSlider::valueChanged, this,
            &TPositieBox::Verticaal_TrackBarChange);
    // One handler serves both sliders, though it bears the name of the horizontal one.
    Ui::filterKeyPresses(this, {Horizontaal_TrackBar, Verticaal_TrackBar},
                         [this](const QKeyEvent *key) { return Horizontaal_TrackBarKeyDown(key); });
    connect(Centreer_Btn, &QToolButton::clicked, this, &TPositieBox::Centreer_BtnClick);
    connect(LinksBoven_Btn, &QToolButton::clicked, this, &TPositieBox::LinksBoven_BtnClick);
    connect(RechtsBoven_Btn, &QToolButton::clicked, this, &TPositieBox::RechtsBoven_BtnClick);
    connect(LinksOnder_Btn, &QToolButton::clicked, this, &TPositieBox::LinksOnder_BtnClick);
    connect(RechtsOnder_Btn, &QToolButton::clicked, this, &TPositieBox::RechtsOnder_BtnClick);
    // Of these buttons only OK writes to a file, so only its slot is wrapped in the guard that
    // reports a failed save.
    connect(Ok_Btn, &QToolButton::clicked, this, Ui::guard(this, &TPositieBox::Ok_BtnClick));
    connect(Annuleren_Btn, &QToolButton::clicked, this, &TPositieBox::Annuleren_BtnClick);

    // The centre and corner buttons in their framed box.
    auto *buttons = new QFrame(this);
    buttons->setObjectName(QStringLiteral("B_Knoppen"));
    buttons->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto *corners = new QGridLayout;
    corners->setSpacing(0);
    corners->addWidget(LinksBoven_Btn, 0, 0);
    corners->addWidget(RechtsBoven_Btn, 0, 1);
    corners->addWidget(LinksOnder_Btn, 1, 0);
    corners->addWidget(RechtsOnder_Btn, 1, 1);
    auto *buttonsLayout = new QVBoxLayout(buttons);
    buttonsLayout->setContentsMargins(7, 7, 7, 3);
    buttonsLayout->setSpacing(2);
    buttonsLayout->addWidget(Centreer_Btn);
    buttonsLayout->addWidget(Hoeken_Lbl, 0, Qt::AlignHCenter);
    buttonsLayout->addLayout(corners);
    buttonsLayout->setAlignment(corners, Qt::AlignHCenter);

    // The horizontal slider along the top, the vertical one down the left, each with its ends
    // and its current position.
    auto *grid = new QGridLayout;
    grid->setSpacing(2);
    grid->addWidget(H1, 0, 2, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(H2, 0, 3, Qt::AlignRight | Qt::AlignBottom);
    // Columns 2 and 3 belong to the horizontal slider, with the vertical position and the button
    // box below it; columns 0 and 1 hold the end labels and the vertical slider.
    grid->addWidget(Horizontaal_TrackBar, 1, 2, 1, 2);
    grid->addWidget(H_Lbl, 2, 2, 1, 2, Qt::AlignHCenter | Qt::AlignTop);
    grid->addWidget(V1, 2, 0, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(Verticaal_TrackBar, 2, 1, 3, 1);
    grid->addWidget(V2, 4, 0, Qt::AlignRight | Qt::AlignBottom);
    grid->addWidget(V_Lbl, 3, 2, 2, 1, Qt::AlignLeft | Qt::AlignVCenter);
    grid->addWidget(buttons, 3, 3, 2, 1);
    // Width for four digits, so the grid does not shift when V2 goes from 100 to a value such as
    // 1032.
    grid->setColumnMinimumWidth(0, QFontMetrics(font()).horizontalAdvance(QStringLiteral("0000")));
    grid->setRowStretch(4, 1);

    QFrame *helpLine = Ui::line(this, QStringLiteral("B_Help"), Qt::Vertical);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(4, 4, 4, 4);
    top->addLayout(grid);
    top->addWidget(helpLine);
    top->addWidget(Help_Lbl);

    QFrame *underline = Ui::line(this, QStringLiteral("B_Bottom"), Qt::Horizontal);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(1, 0, 0, 0);
    bottom->setSpacing(0);
    bottom->addWidget(Ok_Btn);
    bottom->addWidget(Annuleren_Btn);
    bottom->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(1);
    layout->addLayout(top);
    layout->addWidget(underline);
    layout->addLayout(bottom);
    Ui::makeDialogWindow(this);
}

// The whole screen the main window is on, not its work area.
QRect TPositieBox::screenRect() const
{
    const QScreen *s = m_window.screen();
    if (!s)
        s = QGuiApplication::primaryScreen();
    // With no screen at all a size of 1024 by 768 keeps the sums of the callers going.
    return s ? s->geometry() : QRect(0, 0, 1024, 768);
}

// Slider positions count from the screen's own corner, so a second screen works the same way.
void TPositieBox::setSliders()
{
    const QRect s = screenRect();
    // The frame counts with its title bar and borders, because x(), y() and move() of a window
    // also work with the frame's corner. The size of the contents alone would let the frame run
    // off the screen at the far end.
    const QSize window = m_window.frameGeometry().size();
    // On a second screen that starts at 1920, a window at x 2000 gives 80.
    const int links = m_window.x() - s.x();
    const int top = m_window.y() - s.y();
    // The maximum is the place where the window touches the far edge: a screen of 1920 and a
    // window of 800 give 1120.
    setSliderRange(Horizontaal_TrackBar, H2, s.width() - window.width(), links);
    H_Lbl->setText(QString::number(links));
    setSliderRange(Verticaal_TrackBar, V2, s.height() - window.height(), top);
    V_Lbl->setText(QString::number(top));
}

void TPositieBox::prepare()
{
    // Kept in desktop coordinates, unlike the slider values, so reject() can put the window back
    // without knowing which screen it was on.
    OudeLeft = m_window.x();
    OudeTop = m_window.y();
    setSliders();
}

void TPositieBox::showDialog()
{
    // Needed at each opening, since the window may have been moved or resized after the last one.
    prepare();
    exec();
}

// Runs for the user's moves through valueChanged, and directly from toCorner(), which silences
// that signal.
void TPositieBox::Horizontaal_TrackBarChange()
{
    const int position = Horizontaal_TrackBar->value();
    H_Lbl->setText(QString::number(position));
    // The slider counts from the screen's corner and move() from the desktop's, so the screen's x
    // is added: 80 on a screen that starts at 1920 becomes 2000. The vertical place is passed on
    // unchanged.
    m_window.move(screenRect().x() + position, m_window.y());
}

void TPositieBox::Verticaal_TrackBarChange()
{
    const int position = Verticaal_TrackBar->value();
    V_Lbl->setText(QString::number(position));
    m_window.move(m_window.x(), screenRect().y() + position);
}

// 10 pixels above the true centre, as the window has always been centred.
void TPositieBox::Centreer_BtnClick()
{
    const QRect s = screenRect();
    const QSize window = m_window.frameGeometry().size();
    // On a screen of 1920 by 1080 a window of 800 by 600 goes to x 560 and y (1080 - 20 - 600) / 2
    // = 230, where the true centre would be 240.
    m_window.move(s.x() + (s.width() - window.width()) / 2,
                       s.y() + (s.height() - 20 - window.height()) / 2);
    // Here the window moves first and the silenced sliders follow; toCorner() works the other way
    // round.
    setSliders();
}

// The targets do not depend on the window's size; the sliders keep them within range.
void TPositieBox::toCorner(int links, int top)
{
    {
        // The blockers last for this block only. Without them each setValue() could move the
        // window by itself, before both sliders have their new value.
        const QSignalBlocker quietH(Horizontaal_TrackBar);
        const QSignalBlocker quietV(Verticaal_TrackBar);
        Horizontaal_TrackBar->setValue(links);
        Verticaal_TrackBar->setValue(top);
    }
    // Called directly because valueChanged is not emitted when a slider already has the value. The
    // slots read the sliders back, so the window gets the clamped position and not the raw target.
    Horizontaal_TrackBarChange();
    Verticaal_TrackBarChange();
}

void TPositieBox::LinksBoven_BtnClick()
{
    toCorner(40, 40);
}

void TPositieBox::RechtsBoven_BtnClick()
{
    // On a screen 1920 wide the target is 1520. A window 800 wide has a slider maximum of 1120, so
    // it ends there, flush with the right edge.
    toCorner(screenRect().width() - 400, 40);
}

void TPositieBox::LinksOnder_BtnClick()
{
    toCorner(40, screenRect().height() - 190);
}

void TPositieBox::RechtsOnder_BtnClick()
{
    // A window of 300 by 150 on a screen of 1920 by 1080 fits the target 1520, 890 and leaves 100
    // pixels free at the right and 40 below. One of 800 by 600 is clamped to 1120, 480, right in
    // the corner.
    toCorner(screenRect().width() - 400, screenRect().height() - 190);
}

// Only the two position lines are written; the records keep their order. A failed save ends the
// action with the central error box before the dialog closes, so it stays open.
void TPositieBox::Ok_BtnClick()
{
    // The vertical place comes first. Both are ints, so swapping them would still compile. They
    // are desktop coordinates, not slider values.
    m_book.saveWindowPosition({m_window.y(), m_window.x()});
    // Nothing is moved here: the window already stands where the sliders put it.
    accept();
}

void TPositieBox::Annuleren_BtnClick()
{
    // Calls the override below, so the button takes the same road back as Escape and the close
    // box.
    reject();
}

void TPositieBox::reject()
{
    // The sliders are not set back with it; prepare() fits them again at the next opening.
    m_window.move(OudeLeft, OudeTop);
    QDialog::reject();
}

// Enter is OK and Escape Annuleren on either slider.
bool TPositieBox::Horizontaal_TrackBarKeyDown(const QKeyEvent *event)
{
    return Ui::okCancelKey(event, this);
}
