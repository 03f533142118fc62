// The autostart dialog: whether and how Planwacht starts when the user logs on.
#include "PlanwachtInstellenFrm.h"

#include "PlanwachtFrm.h"
#include "autostart.h"
#include "messages.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>

namespace {

QString opstarten()
{
    return u"Planwacht zal vanaf nu automatisch worden opgestart " + autostartWords().moment + u'.';
}

// A flat button that never takes the focus, so Enter and Esc always reach the dialog.
QToolButton *knop(QWidget *parent, const char *name, const QString &caption, const QString &hint,
                  int breedte)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(std::max(breedte, b->sizeHint().width()), 23);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return b;
}

QLabel *marker(QWidget *parent, const char *name)
{
    auto *l = new QLabel(QStringLiteral("\u25B8"), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setFixedWidth(14);
    return l;
}

QFrame *lijn(QWidget *parent, const char *name, QFrame::Shape vorm)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(vorm);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

} // namespace

TPlanwachtInstellenForm::TPlanwachtInstellenForm(TPlanwachtForm &planwacht, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
{
    setObjectName(QStringLiteral("PlanwachtInstellenForm"));
    setWindowTitle(QStringLiteral("Planwacht Instellen"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    const AutostartWords &woorden = autostartWords();
    InstalleerLbl = new QLabel(u"Planwacht opstarten " + woorden.moment + u"...", this);
    InstalleerLbl->setObjectName(QStringLiteral("InstalleerLbl"));
    WelOpstarten_Btn = knop(this, "WelOpstarten_Btn", QStringLiteral("&Normaal"),
                            u"Planwacht opstarten " + woorden.moment, 105);
    WelOpstartenMetMinimaliseer_Btn =
        knop(this, "WelOpstartenMetMinimaliseer_Btn", QStringLiteral("Ge&minimaliseerd"),
             u"Planwacht geminimaliseerd opstarten " + woorden.moment, 105);
    WelOpstartenMetVerberg_Btn =
        knop(this, "WelOpstartenMetVerberg_Btn", QStringLiteral("Afspraken &verborgen"),
             u"Planwacht opstarten " + woorden.moment + u". Verberg tevens de afspraken", 201);
    WelOpstartenMetMinimaliseerEnVerberg_Btn =
        knop(this, "WelOpstartenMetMinimaliseerEnVerberg_Btn",
             QStringLiteral("Geminimaliseerd &en afspraken verborgen"),
             u"Planwacht geminimaliseerd opstarten " + woorden.moment +
                 u". Verberg tevens de afspraken",
             201);
    DeInstalleerLbl = new QLabel(QStringLiteral("De-installeer:"), this);
    DeInstalleerLbl->setObjectName(QStringLiteral("DeInstalleerLbl"));
    NietOpstarten_Btn = knop(this, "NietOpstarten_Btn",
                             u"Planwacht niet opstarten " + woorden.momentWithKey,
                             woorden.removeHint, 329);
    Sluiten_Btn =
        knop(this, "Sluiten_Btn", QStringLiteral("&Sluiten"), QStringLiteral("Sluit venster"), 73);
    Sluiten_Btn->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    Sluiten_Btn->setIcon(QIcon(QStringLiteral(":/icons/ok.svg"))); // as the other dialogs' Sluiten
    Sluiten_Btn->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    connect(WelOpstarten_Btn, &QToolButton::clicked, this,
            &TPlanwachtInstellenForm::VoerAutoStartIn);
    connect(WelOpstartenMetMinimaliseer_Btn, &QToolButton::clicked, this,
            &TPlanwachtInstellenForm::WelOpstartenMetMinimaliseer_BtnClick);
    connect(WelOpstartenMetVerberg_Btn, &QToolButton::clicked, this,
            &TPlanwachtInstellenForm::WelOpstartenMetVerberg_BtnClick);
    connect(WelOpstartenMetMinimaliseerEnVerberg_Btn, &QToolButton::clicked, this,
            &TPlanwachtInstellenForm::WelOpstartenMetMinimaliseerEnVerberg_BtnClick);
    connect(NietOpstarten_Btn, &QToolButton::clicked, this,
            &TPlanwachtInstellenForm::HaalAutoStartWeg);
    connect(Sluiten_Btn, &QToolButton::clicked, this, &TPlanwachtInstellenForm::Sluiten_BtnClick);

    // Two columns of ways to start, the removal below them, "Sluiten" under a line.
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(0);
    grid->addWidget(InstalleerLbl, 0, 0, 1, 6);
    grid->addWidget(marker(this, "L1"), 1, 0);
    grid->addWidget(WelOpstarten_Btn, 1, 1);
    grid->addWidget(marker(this, "L2"), 2, 0);
    grid->addWidget(WelOpstartenMetMinimaliseer_Btn, 2, 1);
    grid->addWidget(lijn(this, "Bevel2", QFrame::VLine), 1, 2, 2, 1);
    grid->addWidget(marker(this, "L3"), 1, 3);
    grid->addWidget(WelOpstartenMetVerberg_Btn, 1, 4);
    grid->addWidget(marker(this, "L4"), 2, 3);
    grid->addWidget(WelOpstartenMetMinimaliseerEnVerberg_Btn, 2, 4);
    grid->setRowMinimumHeight(3, 8);
    grid->addWidget(DeInstalleerLbl, 4, 0, 1, 6);
    grid->addWidget(marker(this, "L5"), 5, 0);
    grid->addWidget(NietOpstarten_Btn, 5, 1, 1, 4);
    grid->setColumnStretch(1, 105);
    grid->setColumnStretch(4, 201);

    auto *onder = new QHBoxLayout;
    onder->setContentsMargins(1, 0, 0, 0);
    onder->addWidget(Sluiten_Btn);
    onder->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 1);
    layout->setSpacing(2);
    layout->addLayout(grid);
    layout->addWidget(lijn(this, "Bevel1", QFrame::HLine));
    layout->addLayout(onder);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TPlanwachtInstellenForm::SetValInReg(const QStringList &schakelaars)
{
    Autostart::instance().zetAan(QCoreApplication::applicationFilePath(), schakelaars);
}

// A failed write raises before the confirmation: the user is never told it worked when it did
// not, and the dialog stays open.
void TPlanwachtInstellenForm::zetAutoStart(const QStringList &schakelaars,
                                           const QString &bevestiging)
{
    SetValInReg(schakelaars);
    Ui::Messages::informatie(this, bevestiging);
}

void TPlanwachtInstellenForm::VoerAutoStartIn()
{
    zetAutoStart({}, opstarten());
}

void TPlanwachtInstellenForm::WelOpstartenMetMinimaliseer_BtnClick()
{
    zetAutoStart({QStringLiteral("/m")},
                 opstarten() + QStringLiteral(" Het venster zal worden geminimaliseerd."));
}

void TPlanwachtInstellenForm::WelOpstartenMetVerberg_BtnClick()
{
    zetAutoStart({QStringLiteral("/v")},
                 opstarten() + QStringLiteral(" De afspraken zullen worden verborgen."));
}

void TPlanwachtInstellenForm::WelOpstartenMetMinimaliseerEnVerberg_BtnClick()
{
    zetAutoStart({QStringLiteral("/m"), QStringLiteral("/v")},
                 opstarten() + QStringLiteral(" Het venster zal worden geminimaliseerd en de "
                                            "afspraken zullen worden verborgen."));
}

void TPlanwachtInstellenForm::HaalAutoStartWeg()
{
    Autostart::instance().haalWeg();
    Ui::Messages::informatie(this, u"Planwacht zal vanaf nu NIET meer automatisch worden "
                                   u"opgestart " +
                                       autostartWords().moment + u'.');
}

void TPlanwachtInstellenForm::Sluiten_BtnClick()
{
    reject();
}

void TPlanwachtInstellenForm::keyPressEvent(QKeyEvent *event)
{
    FormKeyDown(event);
}

void TPlanwachtInstellenForm::FormKeyDown(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        reject();
        break;
    default:
        QDialog::keyPressEvent(event);
    }
}
