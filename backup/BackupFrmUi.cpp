// The controls of the backup tool's main window and how they are arranged.
#include "BackupFrmUi.h"

#include "accessibleroles.h"
#include "dialogparts.h"
#include "drivelist.h"
#include "filelist.h"
#include "folderlist.h"
#include "recordlist.h"
#include "records.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace {

using Ui::namedLabel;

// Despite its name, it asks for a Qt::Vertical line. The callers use it as an upright divider,
// between buttons in a row or between the source and backup sides.
QFrame *hLine(QWidget *parent, const char *name)
{
    return Ui::line(parent, QString::fromLatin1(name), Qt::Vertical);
}

// The frame comes back without a layout. Each caller installs its own on it and may do so only
// once, as a widget holds a single layout.
QFrame *framed(QWidget *parent, const char *name, QFrame::Shadow shadow)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(shadow);
    return frame;
}

// A row of widgets in a container of its own, so it can be sized as one.
QWidget *rowLayout(QWidget *parent, const QList<QWidget *> &widgets, int spacing)
{
    // The widgets may be created with another parent, since adding them to this container's layout
    // makes them its children. Zero margins keep the container's size hint to that of its
    // contents, which alignColumns measures for the button strip.
    auto *container = new QWidget(parent);
    auto *row = new QHBoxLayout(container);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(spacing);
    for (QWidget *w : widgets)
        row->addWidget(w);
    return container;
}

} // namespace

// Turns a designed size into pixels for this desktop's font. With a font height of 16, m_scale is
// 16 / 13 = 1.23, so px(7) is int(8.62 + 0.5) = 9 and px(25) is int(30.77 + 0.5) = 31. Until
// setupUi has set m_scale it returns the designed size unchanged.
int BackupFrmUi::px(int designed) const
{
    return int(designed * m_scale + 0.5);
}

// Makes one of two kinds of button: with `text` null a square picture button, otherwise a raised
// text button. The hint goes through fromUtf8 because one of them holds a letter outside ASCII
// ("Creëer"), while names, texts and icon paths are plain ASCII.
QToolButton *BackupFrmUi::button(QWidget *parent, const char *name, const char *hint,
                                 const char *icon, const char *text,
                                 const char *accessibleName) const
{
    // The focus stays in the lists and folder lists, where the keyboard commands are.
    QToolButton *b = Ui::speedButton(parent, QString::fromLatin1(name), QString::fromLatin1(text),
                                     QString::fromUtf8(hint), QString::fromLatin1(icon),
                                     QString::fromUtf8(accessibleName));
    if (text) {
        // The actions between the panes stand raised.
        b->setAutoRaise(false);
        // The width follows the text but never drops below the designed 17. At scale 1 a size hint
        // of 30 gives a button of 30 by 25, and a hint of 12 gives 17 by 25. Rows of these buttons
        // may therefore differ in width but not in height.
        b->setFixedSize(std::max(px(17), b->sizeHint().width()), px(25));
    } else {
        b->setIconSize(QSize(px(16), px(16)));
        b->setFixedSize(px(25), px(25));
    }
    return b;
}

// Creates the controls and stacks strip, panes and info bar. It must run before anything uses the
// public pointers, which are null until then, and before alignColumns, which measures what is
// built here. The sizes are not final yet, because some texts and pictures are set only when the
// window is first shown.
void BackupFrmUi::setupUi(QWidget *form)
{
    form->setObjectName(QStringLiteral("BackupForm"));
    Ui::announceAsWindow(form);
    form->setWindowTitle(QStringLiteral("PlanwachtBackup"));
    // The designed sizes were drawn for a smaller font; they grow with this desktop's font.
    m_scale = std::max(1.0, form->fontMetrics().height() / 13.0);

    // m_scale must be set before these three calls, as they all size through px. They in turn must
    // come before the layout below, which uses the Bevel_Buttons, m_panes and m_infoBar they
    // create.
    makeButtonBar(form);
    makePanes(form);
    makeInfoBar(form);

    auto *layout = new QVBoxLayout(form);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(px(7));
    layout->addWidget(Bevel_Buttons);
    // m_panes was created without a parent; adding it here hands it to the form's layout, which
    // owns it from then on.
    layout->addLayout(m_panes);
    layout->addWidget(m_infoBar);
}

// Builds the strip as a left half, a middle piece and a right half. The three are kept in members
// so that alignColumns can give them the widths of the pane columns below.
void BackupFrmUi::makeButtonBar(QWidget *form)
{
    Bevel_Buttons = framed(form, "Bevel_Buttons", QFrame::Raised);
    QWidget *strip = Bevel_Buttons;

    Sluiten_Btn =
        button(strip, "Sluiten_Btn", "Sluit PlanwachtBackup af (Esc)", ":/backup/sluiten.svg");
    Info_Btn = button(strip, "Info_Btn", "Programma-informatie (Ctrl+I)", ":/backup/info.svg");
    Vernieuwen_Btn =
        button(strip, "Vernieuwen_Btn", "Vernieuw lijst (Ctrl+V)", ":/backup/vernieuwen.svg");
    Sorteer1_Btn =
        button(strip, "Sorteer1_Btn", "Sorteer de lijst op datum+tijd", ":/backup/sorteer.svg");
    // These get the pictures of Info_Btn and Sorteer1_Btn when the window is first shown.
    Info_Bron_Btn = button(strip, "Info_Bron_Btn", "Informatie over het bronbestand (F1)", nullptr);
    Nieuw_Btn = button(strip, "Nieuw_Btn", "Creëer nieuw bestand (Ctrl+N)", ":/backup/nieuw.svg");
    WisBestand_Btn =
        button(strip, "WisBestand_Btn", "Wis bestand (Ctrl+Del)", ":/backup/wisbestand.svg");
    Sorteer2_Btn = button(strip, "Sorteer2_Btn", "Sorteer de backuplijst op datum+tijd", nullptr);
    Info_Backup_Btn =
        button(strip, "Info_Backup_Btn", "Informatie over het backupbestand (F2)", nullptr);

    // A copy of the form's font, so only the two "Bestand geladen" labels become bold.
    QFont bold = form->font();
    bold.setBold(true);
    Geladen1 = namedLabel(strip, QStringLiteral("Geladen1"), QStringLiteral("Bestand geladen"));
    Geladen2 = namedLabel(strip, QStringLiteral("Geladen2"), QStringLiteral("Bestand geladen"));
    for (QLabel *loaded : {Geladen1, Geladen2}) {
        loaded->setFont(bold);
        loaded->setStyleSheet(QStringLiteral("color: black"));
        // Showing and hiding it must not shift the buttons beside it.
        QSizePolicy policy = loaded->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        loaded->setSizePolicy(policy);
        // No file is open yet. An explicitly hidden child also stays hidden when its window is
        // shown, so the label waits for a show() of its own.
        loaded->hide();
    }

    m_sourceButtons =
        rowLayout(strip,
                  {Sluiten_Btn, Info_Btn, hLine(strip, "Bevel_ProgrammaKnoppenScheiding"),
                   Vernieuwen_Btn, Sorteer1_Btn},
                  px(7));
    // The cast holds because rowLayout always installs a QHBoxLayout; a different layout there
    // would make this cast and the one for the right half invalid.
    auto *links = static_cast<QHBoxLayout *>(m_sourceButtons->layout());
    links->addSpacing(px(32));
    links->addWidget(Geladen1);
    // The stretch takes the width alignColumns adds to this half, so Info_Bron_Btn sits at the
    // right edge and the other buttons keep their distances.
    links->addStretch();
    links->addWidget(Info_Bron_Btn);

    m_backupButtons = rowLayout(
        strip,
        {Nieuw_Btn, WisBestand_Btn, hLine(strip, "Bevel_BackupKnoppenScheiding"), Sorteer2_Btn},
        px(7));
    auto *right = static_cast<QHBoxLayout *>(m_backupButtons->layout());
    right->addSpacing(px(48));
    right->addWidget(Geladen2);
    right->addStretch();
    right->addWidget(Info_Backup_Btn);

    // The line between the panes runs up through the strip.
    m_separatorTop = new QWidget(strip);
    auto *middle = new QHBoxLayout(m_separatorTop);
    middle->setContentsMargins(0, 0, 0, 0);
    middle->addWidget(hLine(m_separatorTop, "Bevel_Scheiding"), 0, Qt::AlignHCenter);

    auto *row = new QHBoxLayout(strip);
    // The side margins of px(7) and the zero spacing are the same in m_panes and in the info bar.
    // Only with these equal do the equal widths from alignColumns line the three up, so change
    // them together.
    row->setContentsMargins(px(7), px(3), px(7), px(3));
    row->setSpacing(0);
    row->addWidget(m_sourceButtons);
    row->addWidget(m_separatorTop);
    row->addWidget(m_backupButtons);
}

// Fills a grid of three columns: source in 0, divider and actions in 1, backup in 2. Row 0 holds
// the headings, row 1 the folder controls and row 2 the record lists. alignColumns counts on the
// two sides being columns 0 and 2.
void BackupFrmUi::makePanes(QWidget *form)
{
    Dir1 = new FolderList(form);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setAccessibleName(QStringLiteral("Directory van bronbestand"));
    Dir1->setFixedWidth(px(185));
    Dir1->setMinimumHeight(px(97));
    DriveComboBox1 = new DriveList(form);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setFixedWidth(px(185));
    BronList = new RecordList(form);
    BronList->setObjectName(QStringLiteral("BronList"));
    BronList->setAccessibleName(QStringLiteral("Bronlijst"));

    QFrame *beschrijving = framed(form, "Bevel_Beschrijving", QFrame::Sunken);
    // With a fixed width and word wrap, the texts that FormShow sets later can make this box
    // taller but not wider.
    beschrijving->setFixedWidth(px(105));
    Beschrijving_Lbl = namedLabel(beschrijving, QStringLiteral("Beschrijving_Lbl"), QString());
    Beschrijving_Lbl->setWordWrap(true);
    KVCopyright_Lbl = namedLabel(beschrijving, QStringLiteral("KVCopyright_Lbl"), QString());
    KVCopyright_Lbl->setWordWrap(true);
    KVCopyright_Lbl->setAlignment(Qt::AlignCenter);
    KVCopyright_Lbl->setStyleSheet(QStringLiteral("color: navy"));
    auto *contents = new QVBoxLayout(beschrijving);
    contents->setContentsMargins(px(7), px(7), px(7), px(7));
    contents->addWidget(Beschrijving_Lbl);
    contents->addStretch();
    contents->addWidget(KVCopyright_Lbl);

    Dir2 = new FolderList(form);
    Dir2->setObjectName(QStringLiteral("Dir2"));
    Dir2->setAccessibleName(QStringLiteral("Directory van backup-bestand"));
    Dir2->setFixedWidth(px(137));
    Dir2->setMinimumHeight(px(97));
    DriveComboBox2 = new DriveList(form);
    DriveComboBox2->setObjectName(QStringLiteral("DriveComboBox2"));
    DriveComboBox2->setFixedWidth(px(137));
    File1 = new FileList(form);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setAccessibleName(QStringLiteral("Backup-bestanden"));
    File1->setFixedWidth(px(137));
    BackupList = new RecordList(form);
    BackupList->setObjectName(QStringLiteral("BackupList"));
    BackupList->setAccessibleName(QStringLiteral("Backup-lijst"));
    // At scale 1 the minimum of 281 equals the backup side's folder row above it: 137 + 7 + 137.
    for (RecordList *list : {BronList, BackupList})
        list->setMinimumSize(px(281), px(193));

    // Returns a layout without a parent, which m_panes takes over in addLayout. The trailing
    // stretch keeps the fixed-width controls at the left: in a column of 297, the backup side's
    // 281 leaves 16 free at the right.
    auto folders = [this](QWidget *dir, QWidget *drive, QWidget *beside) {
        auto *column = new QVBoxLayout;
        column->setSpacing(px(7));
        // The folder list takes the height the box beside it needs.
        column->addWidget(dir, 1);
        column->addWidget(drive);
        auto *row = new QHBoxLayout;
        row->setSpacing(px(7));
        row->addLayout(column);
        row->addWidget(beside);
        row->addStretch();
        return row;
    };

    // The actions between the panes stand on the line that divides them.
    Toevoegen_Btn =
        button(form, "Toevoegen_Btn", "Voeg item toe aan backup-lijst (Ctrl+Enter)", nullptr, "->");
    // Both directions name the same key in their hints. Dir1KeyDown tells Backup::commandFor which
    // list has the focus, and Command::Add and Command::Add2 run the two directions.
    Toevoegen2_Btn =
        button(form, "Toevoegen2_Btn", "Voeg item toe aan bronlijst (Ctrl+Enter)", nullptr, "<-");
    VoegAllesToe_Btn = button(form, "VoegAllesToe_Btn",
                              "Voeg alles toe aan backup-lijst (Ctrl+Alt+Enter)", nullptr, "|->");
    VoegAllesToe2_Btn = button(form, "VoegAllesToe2_Btn",
                               "Voeg alles toe aan bronlijst (Ctrl+Alt+Enter)", nullptr, "<-|");
    VerwijderBron_Btn =
        button(form, "VerwijderBron_Btn", "Verwijder item uit bronlijst (Ctrl+D)", nullptr, "X");
    VerwijderBackup_Btn = button(form, "VerwijderBackup_Btn",
                                 "Verwijder item uit backup-lijst (Ctrl+D)", nullptr, "X");
    Wijzigen_Btn = button(form, "Wijzigen_Btn", "Wijzig gegevens (Alt+Enter)", nullptr, "W",
                          "Wijzig gegevens in bronlijst");
    Wijzigen2_Btn = button(form, "Wijzigen2_Btn", "Wijzig gegevens (Alt+Enter)", nullptr, "W",
                           "Wijzig gegevens in backup-lijst");

    // Spacing is zero so that related buttons touch; the explicit px(7) gaps separate adding one,
    // adding all, deleting and editing.
    auto *actions = new QVBoxLayout;
    actions->setSpacing(0);
    actions->addWidget(Toevoegen_Btn, 0, Qt::AlignHCenter);
    actions->addWidget(Toevoegen2_Btn, 0, Qt::AlignHCenter);
    actions->addSpacing(px(7));
    actions->addWidget(VoegAllesToe_Btn, 0, Qt::AlignHCenter);
    actions->addWidget(VoegAllesToe2_Btn, 0, Qt::AlignHCenter);
    actions->addSpacing(px(7));
    actions->addWidget(rowLayout(form, {VerwijderBron_Btn, VerwijderBackup_Btn}, 0), 0,
                       Qt::AlignHCenter);
    actions->addSpacing(px(7));
    actions->addWidget(rowLayout(form, {Wijzigen_Btn, Wijzigen2_Btn}, 0), 0, Qt::AlignHCenter);
    // As the only item with a stretch factor, this line takes the height left under the buttons
    // and keeps them together at the top.
    actions->addWidget(hLine(form, "Bevel_ScheidingOnder"), 1, Qt::AlignHCenter);

    m_panes = new QGridLayout;
    m_panes->setContentsMargins(px(7), 0, px(7), 0);
    m_panes->setHorizontalSpacing(0);
    m_panes->setVerticalSpacing(px(4));
    // The heading of each side also names its drive list, which has no caption of its own; a
    // combo box is named by a label only, its name being what it shows.
    m_panes->addWidget(namedLabel(form, QStringLiteral("Bronbestand_Lbl"),
                                  QStringLiteral("Directory van bronbestand:"), DriveComboBox1),
                       0, 0);
    m_panes->addWidget(namedLabel(form, QStringLiteral("Backup_Lbl"),
                                  QStringLiteral("Backup-bestand:"), DriveComboBox2),
                       0, 2);
    m_panes->addLayout(folders(Dir1, DriveComboBox1, beschrijving), 1, 0);
    m_panes->addLayout(folders(Dir2, DriveComboBox2, File1), 1, 2);
    // Spans rows 0 and 1 of the middle column; the actions and their own line continue below it in
    // row 2.
    m_panes->addWidget(hLine(form, "Bevel_ScheidingMidden"), 0, 1, 2, 1, Qt::AlignHCenter);
    m_panes->addWidget(BronList, 2, 0);
    m_panes->addLayout(actions, 2, 1);
    m_panes->addWidget(BackupList, 2, 2);
}

// Builds two equal halves that show the details of the selected record, one for each pane, with an
// empty widget between them as wide as the middle column.
void BackupFrmUi::makeInfoBar(QWidget *form)
{
    m_infoBar = framed(form, "Bevel_Informatie", QFrame::Sunken);

    const QFontMetrics fm = form->fontMetrics();
    // The widths come from sample texts in the form's font, with a trailing space as a small
    // reserve. Fixed widths keep the captions in place when another record's values are shown.
    const int datumWidth = fm.horizontalAdvance(QStringLiteral("00-00-0000 "));
    const int tijdWidth = fm.horizontalAdvance(QStringLiteral("00:00 "));
    const int geweestWidth = fm.horizontalAdvance(QStringLiteral("n.v.t. "));
    // The pointers to pointers let one routine fill either set of members: Datum and its
    // neighbours for the source, Datum2 and its neighbours for the backup.
    auto paneHalf = [&](const QString &suffix, QLabel **datum, QLabel **alarmTijd, QLabel **tijd,
                        QLabel **geweest) {
        auto *container = new QWidget(m_infoBar);
        auto *row = new QHBoxLayout(container);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(px(4));
        const struct
        {
            const char *name;
            const char *caption;
            QLabel **value;
            int width;
        } pairs[] = {
            {"Datum", "Datum:", datum, datumWidth},
            {"AlarmTijd", "Alarmtijd:", alarmTijd, tijdWidth},
            {"Tijd", "Tijd:", tijd, tijdWidth},
            {"Geweest", "Geweest:", geweest, geweestWidth},
        };
        for (const auto &pair : pairs) {
            // With suffix "2", the first pair gives a value label named "Datum2" and a caption
            // named "Datum2_Lbl"; with an empty suffix they are "Datum" and "Datum_Lbl".
            const QString name = QString::fromLatin1(pair.name) + suffix;
            row->addWidget(namedLabel(container, name + QStringLiteral("_Lbl"),
                                      QString::fromLatin1(pair.caption)));
            *pair.value = namedLabel(container, name, Core::NotApplicable);
            (*pair.value)->setFixedWidth(pair.width);
            row->addWidget(*pair.value);
        }
        row->addStretch();
        return container;
    };
    m_sourceInfo = paneHalf(QString(), &Datum, &AlarmTijd, &Tijd, &Geweest);
    m_backupInfo = paneHalf(QStringLiteral("2"), &Datum2, &AlarmTijd2, &Tijd2, &Geweest2);
    m_separatorBottom = new QWidget(m_infoBar);

    auto *bar = new QHBoxLayout(m_infoBar);
    bar->setContentsMargins(px(7), px(1), px(7), px(1));
    bar->setSpacing(0);
    bar->addWidget(m_sourceInfo);
    bar->addWidget(m_separatorBottom);
    bar->addWidget(m_backupInfo);
}

// Call it after setupUi and after the late texts and icons are in, as FormShow does: it measures
// size hints once and then fixes the window, which will not grow for contents that need more room
// later.
void BackupFrmUi::alignColumns(QWidget *form)
{
    // The widest of all halves sets the width for both sides. At scale 1 the source side's folder
    // row alone needs 185 + 7 + 105 = 297, so fullWidth is at least that.
    int fullWidth =
        std::max({m_sourceButtons->sizeHint().width(), m_backupButtons->sizeHint().width(),
                  m_sourceInfo->sizeHint().width(), m_backupInfo->sizeHint().width()});
    for (int row = 0; row < m_panes->rowCount(); ++row) {
        for (int column : {0, 2}) {
            // itemAtPosition gives null for an empty cell. The middle column is left out, as it
            // gets its own width below.
            if (QLayoutItem *item = m_panes->itemAtPosition(row, column))
                fullWidth = std::max(fullWidth, item->sizeHint().width());
        }
    }
    const int middle = px(40);
    for (QWidget *half : {m_sourceButtons, m_backupButtons, m_sourceInfo, m_backupInfo})
        half->setFixedWidth(fullWidth);
    m_separatorTop->setFixedWidth(middle);
    m_separatorBottom->setFixedWidth(middle);
    // These are minimum widths, but no cell in columns 0 and 2 asked for more than fullWidth. At
    // scale 1 with a fullWidth of 297, the panes take 7 + 297 + 40 + 297 + 7 = 648.
    m_panes->setColumnMinimumWidth(0, fullWidth);
    m_panes->setColumnMinimumWidth(1, middle);
    m_panes->setColumnMinimumWidth(2, fullWidth);
    // The new widths must be worked into the layout first; otherwise the size hint on the next
    // line could still be the old one and the window would be fixed at that size.
    form->layout()->activate();
    form->setFixedSize(form->sizeHint());
}
