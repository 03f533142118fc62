// The controls and menus of Planwacht's main window and how they are arranged.
#include "PlanwachtFrmUi.h"

#include "accessibleroles.h"
#include "dialogparts.h"

#include <QAction>
#include <QFontDatabase>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int ListRegels = 7;   // appointments visible at once
constexpr int RegelHoogte = 16; // pixels per list line
constexpr int KnopMaat = 17;    // the three small picture buttons

} // namespace

void PlanwachtFrmUi::setupUi(QWidget *form)
{
    Ui::announceAsWindow(form);
    Venster_Panel = new QFrame(form);
    Venster_Panel->setObjectName(QStringLiteral("Venster_Panel"));
    Venster_Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Venster_Panel->setLineWidth(2);
    Venster_Panel->setAutoFillBackground(true);
    QPalette wit = Venster_Panel->palette();
    wit.setColor(QPalette::Window, Qt::white);
    wit.setColor(QPalette::Base, Qt::white);
    Venster_Panel->setPalette(wit);

    // A fixed-pitch font, so that the dates and times of the list lines form columns.
    QFont lijstFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    lijstFont.setPixelSize(13);
    AfsprakenList = new QListView(Venster_Panel);
    AfsprakenList->setObjectName(QStringLiteral("AfsprakenList"));
    AfsprakenList->setAccessibleName(QStringLiteral("Afspraken"));
    AfsprakenList->setFrameShape(QFrame::NoFrame);
    AfsprakenList->setFont(lijstFont);
    AfsprakenList->setUniformItemSizes(true);
    AfsprakenList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    AfsprakenList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics lijstMaten(lijstFont);
    const int regelHoogte = std::max(RegelHoogte, lijstMaten.height());
    const int lijstBreedte = lijstMaten.horizontalAdvance(QString(42, u'0')) +
                             AfsprakenList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    AfsprakenList->setMinimumWidth(std::max(357, lijstBreedte));
    AfsprakenList->setFixedHeight(ListRegels * regelHoogte + 7);

    QFont vet = form->font();
    vet.setBold(true);
    auto label = [&](const char *name, const QString &breedsteTekst, int minimum) {
        auto *l = new QLabel(Venster_Panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(vet);
        l->setMinimumWidth(std::max(minimum, QFontMetrics(vet).horizontalAdvance(breedsteTekst) + 10));
        return l;
    };
    WelkeDag = label("WelkeDag", QStringLiteral("Donderdag"), 80);
    Datum = label("Datum", QStringLiteral("00-00-0000"), 80);
    Tijd = label("Tijd", QStringLiteral("00:00"), 0);

    auto knop = [&](const char *name, const char *picture, const QString &hint) {
        QToolButton *b = Ui::speedButton(Venster_Panel, QString::fromLatin1(name), {}, hint,
                                         QString::fromLatin1(picture));
        b->setIconSize(QSize(13, 13));
        b->setFixedSize(KnopMaat, KnopMaat);
        return b;
    };
    NieuweAfspraak_Btn = knop("NieuweAfspraak_Btn", ":/icons/nieuw.svg", QStringLiteral("Afspraak invoeren"));
    Menu_Btn = knop("Menu_Btn", ":/icons/menu.svg", QStringLiteral("Menu"));
    Verberg_Btn = knop("Verberg_Btn", ":/icons/verberg.svg", QStringLiteral("Verberg afspraken"));

    auto *onder = new QHBoxLayout;
    onder->setContentsMargins(6, 2, 6, 2);
    onder->setSpacing(0);
    onder->addWidget(WelkeDag);
    onder->addWidget(Datum);
    onder->addWidget(Tijd);
    onder->addStretch(1);
    onder->addWidget(NieuweAfspraak_Btn);
    onder->addSpacing(7);
    onder->addWidget(Menu_Btn);
    onder->addSpacing(7);
    onder->addWidget(Verberg_Btn);

    auto *panelLayout = new QVBoxLayout(Venster_Panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(AfsprakenList, 1);
    panelLayout->addLayout(onder);

    // Covers the list when the appointments are hidden; only the maker's logo shows on it.
    Panel_Verberg = new QWidget(Venster_Panel);
    Panel_Verberg->setObjectName(QStringLiteral("Panel_Verberg"));
    Panel_Verberg->setAutoFillBackground(true);
    Panel_Verberg->setPalette(wit);
    Panel_Verberg->hide();
    KvImage = new QLabel(Panel_Verberg);
    KvImage->setObjectName(QStringLiteral("KvImage"));
    KvImage->resize(130, 45);

    auto *vensterLayout = new QVBoxLayout(form);
    vensterLayout->setContentsMargins(0, 0, 0, 0);
    vensterLayout->addWidget(Venster_Panel);
    const QSize nodig = form->sizeHint();
    form->setFixedSize(std::max(361, nodig.width()), std::max(145, nodig.height()));

    setupMenus(form);
}

void PlanwachtFrmUi::setupMenus(QWidget *form)
{
    auto item = [form](QMenu *menu, const char *name, const QString &caption,
                       const QKeySequence &shortcut = {}) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (!shortcut.isEmpty()) {
            action->setShortcut(shortcut);
            form->addAction(action); // the shortcut works whenever the window is active
        }
        return action;
    };
    auto separator = [](QMenu *menu, const char *name) {
        menu->addSeparator()->setObjectName(QString::fromLatin1(name));
    };

    PopupMenu1 = new QMenu(form);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    item(PopupMenu1, "PlanwachtInfo1_Mnu", QStringLiteral("&Planwacht..."), QKeySequence(Qt::CTRL | Qt::Key_I));
    item(PopupMenu1, "Planwachtmanual_Mnu", QStringLiteral("Planwacht &manual"), QKeySequence(Qt::Key_F1));
    separator(PopupMenu1, "NH_1");
    item(PopupMenu1, "Afspraakinvoeren_Mnu", QStringLiteral("&Afspraak invoeren"), QKeySequence(Qt::CTRL | Qt::Key_N));
    item(PopupMenu1, "Lijstmetafsprakenbewerken_Mnu", QStringLiteral("&Lijst met afspraken bewerken"), QKeySequence(Qt::CTRL | Qt::Key_L));
    separator(PopupMenu1, "NH_2");
    item(PopupMenu1, "Lijstmetherhalendeafsprakenbewerken_Mnu", QStringLiteral("Lijst met &herhalende afspraken bewerken"), QKeySequence(Qt::CTRL | Qt::Key_H));
    item(PopupMenu1, "Lijstmetverjaardagenbewerken_Mnu", QStringLiteral("Lijst met &verjaardagen bewerken"), QKeySequence(Qt::CTRL | Qt::Key_V));
    separator(PopupMenu1, "NH_3");
    QMenu *opties = PopupMenu1->addMenu(QStringLiteral("&Opties"));
    opties->setObjectName(QStringLiteral("Opties_HMnu"));
    item(opties, "PlanwachtInstellen_Mnu", QStringLiteral("&Planwacht instellen"));
    item(opties, "Positie_Mnu", QStringLiteral("&Positie"), QKeySequence(Qt::CTRL | Qt::Key_P));
    GeluidBijAlarm_Mnu = item(opties, "GeluidBijAlarm_Mnu", QStringLiteral("&Geluid bij alarm"));
    GeluidBijAlarm_Mnu->setCheckable(true);
    GeluidBijAlarm_Mnu->setChecked(true);
    separator(opties, "NO_1");
    item(opties, "StartPlanwachtBackup_Mnu", QStringLiteral("Start Planwacht&Backup"), QKeySequence(Qt::CTRL | Qt::Key_S));
    item(opties, "HerlaadAlleLijsten_Mnu", QStringLiteral("&Herlaad alle lijsten"), QKeySequence(Qt::CTRL | Qt::Key_R));
    separator(opties, "NO_2");
    ExporteerICalendar_Mnu = item(opties, "ExporteerICalendar_Mnu", QStringLiteral("&Exporteren naar iCalendar..."));
    ImporteerICalendar_Mnu = item(opties, "ImporteerICalendar_Mnu", QStringLiteral("&Importeren uit iCalendar..."));
    item(PopupMenu1, "VerbergAfspraken_Mnu", QStringLiteral("Ver&berg afspraken"), QKeySequence(Qt::CTRL | Qt::Key_B));
    separator(PopupMenu1, "NH_4");
    item(PopupMenu1, "Minimaliseervenster2_Mnu", QStringLiteral("M&inimaliseer venster"), QKeySequence(Qt::CTRL | Qt::Key_M));

    Icon_PopupMenu = new QMenu(form);
    Icon_PopupMenu->setObjectName(QStringLiteral("Icon_PopupMenu"));
    item(Icon_PopupMenu, "PlanwachtInfo_Mnu", QStringLiteral("Planwacht..."));
    separator(Icon_PopupMenu, "NP_1");
    Minimaliseervenster_Mnu = item(Icon_PopupMenu, "Minimaliseervenster_Mnu", QStringLiteral("Minimaliseer venster"));
    Laatvensterweerzien_Mnu = item(Icon_PopupMenu, "Laatvensterweerzien_Mnu", QStringLiteral("Laat venster weer zien"));
    separator(Icon_PopupMenu, "NP_2");
    item(Icon_PopupMenu, "Planwachtinstellen2_Mnu", QStringLiteral("Planwacht instellen"));
    separator(Icon_PopupMenu, "NP_3");
    item(Icon_PopupMenu, "Afsluiten_Mnu", QStringLiteral("Afsluiten"));
}

void PlanwachtFrmUi::legVerbergPanelOverLijst()
{
    Panel_Verberg->setGeometry(AfsprakenList->geometry().adjusted(1, 1, -1, -1));
    KvImage->move(Panel_Verberg->width() - KvImage->width() - 9,
                  Panel_Verberg->height() - KvImage->height() - 8);
}
