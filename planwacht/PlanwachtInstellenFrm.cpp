// The autostart dialog: whether and how Planwacht starts when the user logs on.
#include "PlanwachtInstellenFrm.h"

#include "application.h"
#include "autostart.h"
#include "dialogparts.h"
#include "messages.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

// Builds the autostart dialog and turns a click into a stored start command or its removal. Clicks
// pass through Ui::guard to a slot; the four ways to start differ only in the switches and the
// confirmation they give to setAutoStart, which stores through SetValInReg and then reports. The
// phrases for the moment of starting come from autostartWords, so that labels, hints and messages
// agree. The dialog neither keeps nor shows the current setting.
QString startUp()
{
    return u"Planwacht zal vanaf nu automatisch worden opgestart " + autostartWords().moment + u'.';
}

// A speed button of at least the designed width, 23 high; never taking the focus, it leaves
// Enter and Esc to the dialog.
QToolButton *button(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                    int fullWidth, const QString &picture = {})
{
    QToolButton *b = Ui::speedButton(parent, QString::fromLatin1(name), caption, hint, picture);
    // The designed width is a lower limit: with 105 asked and a caption that needs 128, the button
    // becomes at least 128 wide.
    b->setMinimumSize(std::max(fullWidth, b->sizeHint().width()), 23);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

// A small triangle in front of a button. The fixed width keeps the marker columns equally narrow,
// whatever the font.
QLabel *marker(QWidget *parent, const char *name)
{
    QLabel *l = Ui::namedLabel(parent, QString::fromLatin1(name), QStringLiteral("\u25B8"));
    l->setFixedWidth(14);
    return l;
}

} // namespace

TPlanwachtInstellenForm::TPlanwachtInstellenForm(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PlanwachtInstellenForm"));
    setWindowTitle(QStringLiteral("Planwacht Instellen"));

    const AutostartWords &words = autostartWords();
    InstalleerLbl = Ui::namedLabel(this, QStringLiteral("InstalleerLbl"),
                                   u"Planwacht opstarten " + words.moment + u"...");
    WelOpstarten_Btn = button(this, "WelOpstarten_Btn", QStringLiteral("&Normaal"),
                              u"Planwacht opstarten " + words.moment, 105);
    WelOpstartenMetMinimaliseer_Btn =
        button(this, "WelOpstartenMetMinimaliseer_Btn", QStringLiteral("Ge&minimaliseerd"),
               u"Planwacht geminimaliseerd opstarten " + words.moment, 105);
    WelOpstartenMetVerberg_Btn =
        button(this, "WelOpstartenMetVerberg_Btn", QStringLiteral("Afspraken &verborgen"),
               u"Planwacht opstarten " + words.moment + u". Verberg tevens de afspraken", 201);
    WelOpstartenMetMinimaliseerEnVerberg_Btn = button(
        this, "WelOpstartenMetMinimaliseerEnVerberg_Btn",
        QStringLiteral("Geminimaliseerd &en afspraken verborgen"),
        u"Planwacht geminimaliseerd opstarten " + words.moment + u". Verberg tevens de afspraken",
        201);
    DeInstalleerLbl =
        Ui::namedLabel(this, QStringLiteral("DeInstalleerLbl"), QStringLiteral("De-installeer:"));
    // Part of this caption comes from autostartWords, so its length is not settled here; button()
    // widens the button beyond 329 when the text needs it.
    NietOpstarten_Btn =
        button(this, "NietOpstarten_Btn", u"Planwacht niet opstarten " + words.momentWithKey,
               words.removeHint, 329);
    // The picture of the other dialogs' Sluiten.
    Sluiten_Btn = button(this, "Sluiten_Btn", QStringLiteral("&Sluiten"),
                         QStringLiteral("Sluit venster"), 73, QStringLiteral(":/icons/ok.svg"));
    // Undoes the sideways growth that button() allows, so that this button keeps its own width.
    Sluiten_Btn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);

    // The table copies the pointers, so it has to come after the buttons are made. A button that
    // is missing here does nothing when clicked.
    const std::pair<QToolButton *, void (TPlanwachtInstellenForm::*)()> actions[] = {
        {WelOpstarten_Btn, &TPlanwachtInstellenForm::VoerAutoStartIn},
        {WelOpstartenMetMinimaliseer_Btn,
         &TPlanwachtInstellenForm::WelOpstartenMetMinimaliseer_BtnClick},
        {WelOpstartenMetVerberg_Btn, &TPlanwachtInstellenForm::WelOpstartenMetVerberg_BtnClick},
        {WelOpstartenMetMinimaliseerEnVerberg_Btn,
         &TPlanwachtInstellenForm::WelOpstartenMetMinimaliseerEnVerberg_BtnClick},
        {NietOpstarten_Btn, &TPlanwachtInstellenForm::HaalAutoStartWeg},
        {Sluiten_Btn, &TPlanwachtInstellenForm::Sluiten_BtnClick},
    };
    // A failed write ends the action with the central error box.
    for (const auto &[button, action] : actions)
        connect(button, &QToolButton::clicked, this, Ui::guard(this, action));
    // Watching the dialog alone is enough: the buttons never take the focus, so key presses arrive
    // at the dialog itself.
    Ui::filterKeyPresses(this, {this}, [this](const QKeyEvent *key) { return FormKeyDown(key); });

    // Two columns of ways to start, the removal below them, "Sluiten" under a line.
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    // Columns 0 and 3 hold the markers, 1 and 4 the buttons and 2 the dividing line; the two
    // headings run across the full width.
    grid->addWidget(InstalleerLbl, 0, 0, 1, 6);
    grid->addWidget(marker(this, "L1"), 1, 0);
    grid->addWidget(WelOpstarten_Btn, 1, 1);
    grid->addWidget(marker(this, "L2"), 2, 0);
    grid->addWidget(WelOpstartenMetMinimaliseer_Btn, 2, 1);
    grid->addWidget(Ui::line(this, QStringLiteral("Bevel2"), Qt::Vertical), 1, 2, 2, 1);
    grid->addWidget(marker(this, "L3"), 1, 3);
    grid->addWidget(WelOpstartenMetVerberg_Btn, 1, 4);
    grid->addWidget(marker(this, "L4"), 2, 3);
    grid->addWidget(WelOpstartenMetMinimaliseerEnVerberg_Btn, 2, 4);
    // Row 3 stays empty and serves as the gap above the removal, since the grid has no vertical
    // spacing.
    grid->setRowMinimumHeight(3, 8);
    grid->addWidget(DeInstalleerLbl, 4, 0, 1, 6);
    grid->addWidget(marker(this, "L5"), 5, 0);
    grid->addWidget(NietOpstarten_Btn, 5, 1, 1, 4);
    // The stretch factors repeat the designed widths, so the two columns keep their proportions:
    // 612 pixels between them become 210 and 402.
    grid->setColumnStretch(1, 105);
    grid->setColumnStretch(4, 201);

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(1, 0, 0, 0);
    bottom->addWidget(Sluiten_Btn);
    bottom->addStretch(1);

    // The outer layout takes ownership of the grid and the bottom row when they are added to it.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 1);
    layout->setSpacing(2);
    layout->addLayout(grid);
    layout->addWidget(Ui::line(this, QStringLiteral("Bevel1"), Qt::Horizontal));
    layout->addLayout(bottom);
    Ui::makeDialogWindow(this);
}

// Takes the path of the executable now running. If the program is moved later, the stored command
// still names the old place until the user chooses a way to start again.
void TPlanwachtInstellenForm::SetValInReg(const QStringList &switches)
{
    Autostart::instance().install(QCoreApplication::applicationFilePath(), switches);
}

// A failed write raises before the confirmation: the user is never told it worked when it did
// not, and the dialog stays open.
void TPlanwachtInstellenForm::setAutoStart(const QStringList &switches, const QString &confirmation)
{
    // An exception is not caught here; it travels through the slot to Ui::guard. Code that calls
    // such a slot directly, without a click, has to handle it itself.
    SetValInReg(switches);
    Ui::Messages::information(this, confirmation);
}

// The empty list stores a command without switches: the window appears and the appointments are
// visible.
void TPlanwachtInstellenForm::VoerAutoStartIn()
{
    setAutoStart({}, startUp());
}

void TPlanwachtInstellenForm::WelOpstartenMetMinimaliseer_BtnClick()
{
    // startUp() ends in a full stop without a space, so the added sentence begins with one.
    setAutoStart({QStringLiteral("/m")},
                 startUp() + QStringLiteral(" Het venster zal worden geminimaliseerd."));
}

void TPlanwachtInstellenForm::WelOpstartenMetVerberg_BtnClick()
{
    // This switch concerns the appointments only; without "/m" the window itself is still shown.
    setAutoStart({QStringLiteral("/v")},
                 startUp() + QStringLiteral(" De afspraken zullen worden verborgen."));
}

void TPlanwachtInstellenForm::WelOpstartenMetMinimaliseerEnVerberg_BtnClick()
{
    // Two separate entries, not one text "/m /v", so that each arrives as a switch of its own.
    setAutoStart({QStringLiteral("/m"), QStringLiteral("/v")},
                 startUp() + QStringLiteral(" Het venster zal worden geminimaliseerd en de "
                                            "afspraken zullen worden verborgen."));
}

// Has no switches to store and so goes round setAutoStart, but keeps its order: if uninstall
// raises, the message is not reached.
void TPlanwachtInstellenForm::HaalAutoStartWeg()
{
    Autostart::instance().uninstall();
    Ui::Messages::information(this, u"Planwacht zal vanaf nu NIET meer automatisch worden "
                                    u"opgestart " +
                                        autostartWords().moment + u'.');
}

// There is nothing to apply or undo here, because each choice is carried out at its own click and
// leaves the dialog open.
void TPlanwachtInstellenForm::Sluiten_BtnClick()
{
    reject();
}

// Enter and Escape both close the dialog.
bool TPlanwachtInstellenForm::FormKeyDown(const QKeyEvent *key)
{
    // One action passed twice, for the Enter and the Escape side of okCancelKey, whose answer goes
    // back to the key filter set in the constructor.
    const auto closeDialog = [this] {
        Sluiten_BtnClick();
    };
    return Ui::okCancelKey(key, closeDialog, closeDialog);
}
