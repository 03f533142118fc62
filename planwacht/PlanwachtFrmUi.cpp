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

// Creates the main window's widgets, layouts and two popup menus, and connects no signals itself.
// Control runs one way: setupUi makes the panel's contents, fixes the window's size from what they
// need, and then calls setupMenus, which hangs the shortcuts on the same form. What is built stays
// reachable through the public pointers, or by object name for the menu items that have none.
// layHidePanelOverList reads the geometry the layout gave the list, so it is of use only after the
// layout has run, and again after each change of it.
constexpr int ListLines = 7;   // appointments visible at once
constexpr int LineHeight = 16; // pixels per list line
constexpr int ButtonSize = 17; // the three small picture buttons

} // namespace

// Call it once, on a form that has no layout yet: a second call would make a second set of
// controls and overwrite the pointers to the first. Everything made here has the form, or a child
// of the form, as its parent, so Qt deletes it with the window.
void PlanwachtFrmUi::setupUi(QWidget *form)
{
    Ui::announceAsWindow(form);
    Venster_Panel = new QFrame(form);
    Venster_Panel->setObjectName(QStringLiteral("Venster_Panel"));
    Venster_Panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Venster_Panel->setLineWidth(2);
    Venster_Panel->setAutoFillBackground(true);
    // One palette serves the panel and, further down, the cover. Window is the colour that the
    // automatic background fill uses; Base reaches the list, which inherits the panel's palette
    // and paints its background with it.
    QPalette whitePalette = Venster_Panel->palette();
    whitePalette.setColor(QPalette::Window, Qt::white);
    whitePalette.setColor(QPalette::Base, Qt::white);
    Venster_Panel->setPalette(whitePalette);

    // A fixed-pitch font, so that the dates and times of the list lines form columns.
    QFont listFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    listFont.setPixelSize(13);
    AfsprakenList = new QListView(Venster_Panel);
    AfsprakenList->setObjectName(QStringLiteral("AfsprakenList"));
    AfsprakenList->setAccessibleName(QStringLiteral("Afspraken"));
    AfsprakenList->setFrameShape(QFrame::NoFrame);
    AfsprakenList->setFont(listFont);
    // The view measures one line and takes the others to be equally high, so the model must not
    // give lines of different heights.
    AfsprakenList->setUniformItemSizes(true);
    AfsprakenList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A horizontal bar would take its height from the seven lines, so the width computed below has
    // to hold a whole line.
    AfsprakenList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics listMetrics(listFont);
    // LineHeight is a lower limit. A font 15 pixels high gives 16 per line and a list of 7 * 16 +
    // 7 = 119 pixels; a font 18 high gives 7 * 18 + 7 = 133.
    const int lineHeight = std::max(LineHeight, listMetrics.height());
    // Room for 42 characters, the vertical scroll bar and 8 pixels to spare. With digits 8 wide
    // and a bar of 16 that is 336 + 16 + 8 = 360, which beats the minimum of 357; with digits 7
    // wide it is 318 and 357 holds.
    const int listWidth = listMetrics.horizontalAdvance(QString(42, u'0')) +
                          AfsprakenList->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    AfsprakenList->setMinimumWidth(std::max(357, listWidth));
    AfsprakenList->setFixedHeight(ListLines * lineHeight + 7);

    QFont bold = form->font();
    bold.setBold(true);
    // Measures the widest text in the same bold font the label shows, so that a label does not
    // change width, and push its neighbours aside, when the day, date or time changes.
    auto label = [&](const char *name, const QString &widestText, int minimum) {
        auto *l = new QLabel(Venster_Panel);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(bold);
        l->setMinimumWidth(
            std::max(minimum, QFontMetrics(bold).horizontalAdvance(widestText) + 10));
        return l;
    };
    WelkeDag = label("WelkeDag", QStringLiteral("Donderdag"), 80);
    Datum = label("Datum", QStringLiteral("00-00-0000"), 80);
    Tijd = label("Tijd", QStringLiteral("00:00"), 0);

    auto button = [&](const char *name, const char *picture, const QString &hint) {
        QToolButton *b = Ui::speedButton(Venster_Panel, QString::fromLatin1(name), {}, hint,
                                         QString::fromLatin1(picture));
        // A 13 pixel picture in a 17 pixel button leaves 2 pixels on each side. The buttons have
        // no caption, so the hint is their only text.
        b->setIconSize(QSize(13, 13));
        b->setFixedSize(ButtonSize, ButtonSize);
        return b;
    };
    NieuweAfspraak_Btn =
        button("NieuweAfspraak_Btn", ":/icons/nieuw.svg", QStringLiteral("Afspraak invoeren"));
    Menu_Btn = button("Menu_Btn", ":/icons/menu.svg", QStringLiteral("Menu"));
    Verberg_Btn = button("Verberg_Btn", ":/icons/verberg.svg", QStringLiteral("Verberg afspraken"));

    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(6, 2, 6, 2);
    // No general spacing, so that the labels adjoin; the gaps of 7 between the buttons are added
    // one by one, and the stretch pushes the buttons to the right edge.
    bottom->setSpacing(0);
    bottom->addWidget(WelkeDag);
    bottom->addWidget(Datum);
    bottom->addWidget(Tijd);
    bottom->addStretch(1);
    bottom->addWidget(NieuweAfspraak_Btn);
    bottom->addSpacing(7);
    bottom->addWidget(Menu_Btn);
    bottom->addSpacing(7);
    bottom->addWidget(Verberg_Btn);

    auto *panelLayout = new QVBoxLayout(Venster_Panel);
    panelLayout->setContentsMargins(2, 2, 2, 2);
    panelLayout->setSpacing(0);
    panelLayout->addWidget(AfsprakenList, 1);
    panelLayout->addLayout(bottom);

    // Covers the list when the appointments are hidden; only the maker's logo shows on it.
    Panel_Verberg = new QWidget(Venster_Panel);
    // The cover is in no layout, so only layHidePanelOverList places it. It is made after the list
    // because Qt puts a later sibling on top of an earlier one.
    Panel_Verberg->setObjectName(QStringLiteral("Panel_Verberg"));
    Panel_Verberg->setAutoFillBackground(true);
    Panel_Verberg->setPalette(whitePalette);
    Panel_Verberg->hide();
    KvImage = new QLabel(Panel_Verberg);
    KvImage->setObjectName(QStringLiteral("KvImage"));
    // Sized by hand because no layout holds the label; layHidePanelOverList subtracts this width
    // and height to find its corner.
    KvImage->resize(130, 45);

    auto *windowLayout = new QVBoxLayout(form);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->addWidget(Venster_Panel);
    // Asked only now that every control is in the layout, as an earlier hint would miss some. A
    // larger font therefore gives a larger window: a hint of 380 by 160 is taken as it stands. The
    // size is fixed, so the user cannot drag it.
    const QSize needed = form->sizeHint();
    form->setFixedSize(std::max(361, needed.width()), std::max(145, needed.height()));

    setupMenus(form);
}

// Object names must stay unique across both menus. Where the two offer the same action, a digit
// keeps the names apart, as in NuSynchroniseren_Mnu and NuSynchroniseren2_Mnu.
void PlanwachtFrmUi::setupMenus(QWidget *form)
{
    auto item = [form](QMenu *menu, const char *name, const QString &caption,
                       const QKeySequence &shortcut = {}) {
        QAction *action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        // A popup menu that is closed does not react to its items' shortcuts, hence the second
        // home on the form. Use a key combination once only: Qt treats two actions with the same
        // one in a window as ambiguous and triggers neither.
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
    // The letter after & picks the item while the menu is open. "M&inimaliseer" uses the i because
    // "&manual" has the m, and "Ver&berg" the b because "&verjaardagen" has the v.
    item(PopupMenu1, "PlanwachtInfo1_Mnu", QStringLiteral("&Planwacht..."), QKeySequence(Qt::CTRL | Qt::Key_I));
    item(PopupMenu1, "Planwachtmanual_Mnu", QStringLiteral("Planwacht &manual"), QKeySequence(Qt::Key_F1));
    separator(PopupMenu1, "NH_1");
    item(PopupMenu1, "Afspraakinvoeren_Mnu", QStringLiteral("&Afspraak invoeren"), QKeySequence(Qt::CTRL | Qt::Key_N));
    item(PopupMenu1, "Lijstmetafsprakenbewerken_Mnu", QStringLiteral("&Lijst met afspraken bewerken"), QKeySequence(Qt::CTRL | Qt::Key_L));
    separator(PopupMenu1, "NH_2");
    item(PopupMenu1, "Lijstmetherhalendeafsprakenbewerken_Mnu", QStringLiteral("Lijst met &herhalende afspraken bewerken"), QKeySequence(Qt::CTRL | Qt::Key_H));
    item(PopupMenu1, "Lijstmetverjaardagenbewerken_Mnu", QStringLiteral("Lijst met &verjaardagen bewerken"), QKeySequence(Qt::CTRL | Qt::Key_V));
    separator(PopupMenu1, "NH_3");
    QMenu *options = PopupMenu1->addMenu(QStringLiteral("&Opties"));
    options->setObjectName(QStringLiteral("Opties_HMnu"));
    item(options, "PlanwachtInstellen_Mnu", QStringLiteral("&Planwacht instellen"));
    item(options, "Positie_Mnu", QStringLiteral("&Positie"), QKeySequence(Qt::CTRL | Qt::Key_P));
    SoundOnAlarm_Mnu = item(options, "GeluidBijAlarm_Mnu", QStringLiteral("&Geluid bij alarm"));
    SoundOnAlarm_Mnu->setCheckable(true);
    // Set before the window class can have connected anything to the item, so this first change of
    // state calls none of its slots.
    SoundOnAlarm_Mnu->setChecked(true);
    separator(options, "NO_1");
    item(options, "StartPlanwachtBackup_Mnu", QStringLiteral("Start Planwacht&Backup"),
         QKeySequence(Qt::CTRL | Qt::Key_S));
    item(options, "HerlaadAlleLijsten_Mnu", QStringLiteral("&Herlaad alle lijsten"),
         QKeySequence(Qt::CTRL | Qt::Key_R));
    separator(options, "NO_2");
    ExportICalendar_Mnu =
        item(options, "ExporteerICalendar_Mnu", QStringLiteral("&Exporteren naar iCalendar..."));
    ImportICalendar_Mnu =
        item(options, "ImporteerICalendar_Mnu", QStringLiteral("&Importeren uit iCalendar..."));
    separator(options, "NO_3");
    AgendaSynchroniseren_Mnu = item(options, "AgendaSynchroniseren_Mnu",
                                    QStringLiteral("Agenda &synchroniseren..."));
    NuSynchroniseren_Mnu =
        item(options, "NuSynchroniseren_Mnu", QStringLiteral("&Nu synchroniseren"));
    LaatsteSynchronisatie_Mnu = item(options, "LaatsteSynchronisatie_Mnu",
                                     QStringLiteral("&Laatste synchronisatie..."));
    item(PopupMenu1, "VerbergAfspraken_Mnu", QStringLiteral("Ver&berg afspraken"), QKeySequence(Qt::CTRL | Qt::Key_B));
    separator(PopupMenu1, "NH_4");
    item(PopupMenu1, "Minimaliseervenster2_Mnu", QStringLiteral("M&inimaliseer venster"), QKeySequence(Qt::CTRL | Qt::Key_M));

    // The tray menu has actions of its own, not those of the main menu, so a change such as
    // disabling "Nu synchroniseren" has to be made on both. Its items get no shortcuts, which
    // would clash with the main menu's.
    Icon_PopupMenu = new QMenu(form);
    Icon_PopupMenu->setObjectName(QStringLiteral("Icon_PopupMenu"));
    item(Icon_PopupMenu, "PlanwachtInfo_Mnu", QStringLiteral("Planwacht..."));
    separator(Icon_PopupMenu, "NP_1");
    Minimaliseervenster_Mnu = item(Icon_PopupMenu, "Minimaliseervenster_Mnu", QStringLiteral("Minimaliseer venster"));
    Laatvensterweerzien_Mnu = item(Icon_PopupMenu, "Laatvensterweerzien_Mnu", QStringLiteral("Laat venster weer zien"));
    separator(Icon_PopupMenu, "NP_2");
    NuSynchroniseren2_Mnu =
        item(Icon_PopupMenu, "NuSynchroniseren2_Mnu", QStringLiteral("Nu synchroniseren"));
    LaatsteSynchronisatie2_Mnu = item(Icon_PopupMenu, "LaatsteSynchronisatie2_Mnu",
                                      QStringLiteral("Laatste synchronisatie..."));
    item(Icon_PopupMenu, "Planwachtinstellen2_Mnu", QStringLiteral("Planwacht instellen"));
    separator(Icon_PopupMenu, "NP_3");
    // Quitting is offered in this menu only; the main menu ends with minimising.
    item(Icon_PopupMenu, "Afsluiten_Mnu", QStringLiteral("Afsluiten"));
}

void PlanwachtFrmUi::layHidePanelOverList()
{
    // List and cover share a parent, so the geometry can be used without conversion. The cover
    // stays one pixel inside the list on each side: a list of 357 by 119 gives a cover of 355 by
    // 117.
    Panel_Verberg->setGeometry(AfsprakenList->geometry().adjusted(1, 1, -1, -1));
    // Relative to the cover, whose new size must be set first. On a cover of 355 by 117 the logo
    // lands at 355 - 130 - 9 = 216 and 117 - 45 - 8 = 64.
    KvImage->move(Panel_Verberg->width() - KvImage->width() - 9,
                  Panel_Verberg->height() - KvImage->height() - 8);
}
