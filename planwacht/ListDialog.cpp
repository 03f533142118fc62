// The pattern of Planwacht's three list dialogs: the list of records with its detail strip, the
// button column and the popup menu with the same commands.
#include "ListDialog.h"

#include "EntryDialog.h"
#include "application.h"
#include "bookchange.h"
#include "dialogparts.h"
#include "keepselection.h"
#include "messages.h"
#include "plaintext.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

// Builds a dialog around one list of the appointment book and runs the user's changes to it. The
// constructor makes the widgets; a derived dialog then adds its detail labels with detail() and
// closes the strip with finish(). Showing, a change in the book and a save all lead to fillWith(),
// which loads what fill() gives and passes to showSelected(). That one stores the selected record
// and has ListClick() show its details. New, change and delete build a RecordChange and hand it to
// save(), whatever button, key or menu item started them.
TListDialog::TListDialog(Core::AppointmentBook &book, Core::AppointmentBook::List list,
                         EntryDialog &editor, const char *objName, const QString &caption,
                         const char *listName, const QString &word, QWidget *parent)
    : QDialog(parent)
    , m_book(book)
    , m_list(list)
    , m_editor(editor)
{
    setObjectName(QString::fromLatin1(objName));
    setWindowTitle(caption);

    ItemList = new Ui::KeepSelection<QListWidget>(this);
    ItemList->setObjectName(QString::fromLatin1(listName));
    // Named, as the dialog, after what it holds.
    ItemList->setAccessibleName(caption);
    ItemList->setSelectionMode(QAbstractItemView::SingleSelection);
    // Seven items high, as designed, however large the font.
    ItemList->setMinimumWidth(313);
    // With a font height of 15 and a frame of 1 this gives 105 + 2 + 4 = 111, so the minimum of
    // 123 holds; a font height of 20 gives 146.
    ItemList->setFixedHeight(
        std::max(123, 7 * ItemList->fontMetrics().height() + 2 * ItemList->frameWidth() + 4));
    // Mouse events of a scrolling widget arrive at its viewport, so the filter sits there and not
    // on the list itself; eventFilter() compares with the same object.
    ItemList->viewport()->installEventFilter(this);
    // Enter changes the selected item and Escape closes, whatever the shift state; the Delete
    // key means nothing here.
    Ui::filterKeyPresses(this, {ItemList}, [this](const QKeyEvent *key) {
        return Ui::okCancelKey(
            key, [this] { Wijzig_BtnClick(); }, [this] { Sluiten_BtnClick(); });
    });
    connect(ItemList, &QListWidget::currentRowChanged, this, &TListDialog::showSelected);
    // A hidden dialog may ignore the change, because showList() fills from the book before each
    // showing.
    connect(&m_book, &Core::AppointmentBook::changed, this,
            [this](Core::AppointmentBook::List list) {
                if (list == m_list && isVisible())
                    followBook();
            });

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_strip = new QHBoxLayout(Bevel1);
    m_strip->setContentsMargins(6, 3, 6, 3);
    m_strip->setSpacing(4);

    Sluiten_Btn =
        Ui::speedButton(this, QStringLiteral("Sluiten_Btn"), QStringLiteral("Sluiten"),
                        QStringLiteral("Sluit venster"), QStringLiteral(":/icons/ok.svg"));
    Nieuw_Btn = Ui::speedButton(this, QStringLiteral("Nieuw_Btn"), QStringLiteral("Nieuw"),
                                QStringLiteral("Nieuwe %1 (Ctrl+N)").arg(word),
                                QStringLiteral(":/icons/nieuw.svg"));
    Wijzig_Btn = Ui::speedButton(this, QStringLiteral("Wijzig_Btn"), QStringLiteral("Wijzig"),
                                 QStringLiteral("Wijzig %1 (Ctrl+W / Enter)").arg(word),
                                 QStringLiteral(":/icons/wijzig.svg"));
    Verwijderen_Btn = Ui::speedButton(
        this, QStringLiteral("Verwijderen_Btn"), QStringLiteral("Wis"),
        QStringLiteral("Verwijder %1 (Ctrl+D)").arg(word), QStringLiteral(":/icons/wis.svg"));
    connect(Sluiten_Btn, &QToolButton::clicked, this, &TListDialog::Sluiten_BtnClick);
    connect(Nieuw_Btn, &QToolButton::clicked, this, Ui::guard(this, &TListDialog::Nieuw_BtnClick));
    connect(Wijzig_Btn, &QToolButton::clicked, this, Ui::guard(this, &TListDialog::Wijzig_BtnClick));
    connect(Verwijderen_Btn, &QToolButton::clicked, this,
            Ui::guard(this, &TListDialog::Verwijderen_BtnClick));

    B1 = Ui::line(this, QStringLiteral("B1"), Qt::Horizontal);
    B2 = Ui::line(this, QStringLiteral("B2"), Qt::Horizontal);
    B3 = Ui::line(this, QStringLiteral("B3"), Qt::Horizontal);
    auto *column = new QVBoxLayout;
    column->setSpacing(2);
    column->addWidget(B1);
    column->addWidget(Sluiten_Btn);
    column->addWidget(B2);
    column->addWidget(Nieuw_Btn);
    column->addWidget(Wijzig_Btn);
    column->addWidget(Verwijderen_Btn);
    column->addWidget(B3);
    column->addStretch(1);
    // The first loop finds the widest button and the second gives that width to the whole column:
    // a widest hint of 95 makes all four 95, while hints below 82 leave 82.
    int buttonWidth = 82;
    for (QToolButton *toolButton : {Sluiten_Btn, Nieuw_Btn, Wijzig_Btn, Verwijderen_Btn})
        buttonWidth = std::max(buttonWidth, toolButton->sizeHint().width());
    for (QToolButton *toolButton : {Sluiten_Btn, Nieuw_Btn, Wijzig_Btn, Verwijderen_Btn})
        toolButton->setFixedWidth(buttonWidth);

    auto *raster = new QGridLayout(this);
    raster->setContentsMargins(4, 4, 6, 4);
    raster->setHorizontalSpacing(8);
    raster->setVerticalSpacing(4);
    raster->addWidget(ItemList, 0, 0);
    raster->addWidget(Bevel1, 1, 0);
    raster->addLayout(column, 0, 1, 2, 1);

    // The popup menu's shortcuts work wherever the focus is in the dialog.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char *name, const QString &caption, QKeyCombination pressedKey,
                       void (TListDialog::*handler)()) {
        QAction *a = PopupMenu1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(pressedKey));
        // An action that belongs only to a popup menu does not react to its shortcut while the
        // menu is closed; adding it to the dialog as well makes it do so.
        addAction(a);
        connect(a, &QAction::triggered, this, Ui::guard(this, handler));
        return a;
    };
    Nieuw1 =
        item("Nieuw1", QStringLiteral("Nieuw"), Qt::CTRL | Qt::Key_N, &TListDialog::Nieuw_BtnClick);
    Wijzigen1 = item("Wijzigen1", QStringLiteral("Wijzigen"), Qt::CTRL | Qt::Key_W,
                     &TListDialog::Wijzig_BtnClick);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Verwijderen1 = item("Verwijderen1", QStringLiteral("Verwijderen"), Qt::CTRL | Qt::Key_D,
                        &TListDialog::Verwijderen_BtnClick);
}

// Call this before finish(): a pair added later would land behind the stretch that pushes the
// strip to the left.
QLabel *TListDialog::detail(const char *labelName, const QString &caption, const char *objName,
                            const QString &widest)
{
    QLabel *labelWidget = Ui::namedLabel(Bevel1, QString::fromLatin1(labelName), caption);
    QLabel *value = Ui::namedLabel(Bevel1, QString::fromLatin1(objName), Core::NotApplicable);
    // The font becomes bold before the metrics are taken, since bold text is usually wider and the
    // width fixed below must fit it.
    QFont bold = value->font();
    bold.setBold(true);
    value->setFont(bold);
    // Room for the widest text and the label's margins.
    const QFontMetrics metrics = value->fontMetrics();
    // The text for "no record" counts too, because it stands here when the list is empty. If the
    // widest text takes 60 pixels, the label becomes 64 wide.
    value->setFixedWidth(std::max(metrics.horizontalAdvance(widest),
                                  metrics.horizontalAdvance(Core::NotApplicable)) +
                         4);
    if (m_strip->count() > 0)
        m_strip->addSpacing(8);
    m_strip->addWidget(labelWidget);
    m_strip->addWidget(value);
    return value;
}

void TListDialog::finish()
{
    m_strip->addStretch(1);
    Ui::makeDialogWindow(this, QSize(407, 155));
}

// DetailLijst is replaced first, as the ListClick() at the end reads its details from it. An empty
// fill selects nothing, and showSelected() then clears the remembered record.
void TListDialog::fillWith(const Core::ListFill &fill)
{
    DetailLijst = fill;
    {
        // Clearing, adding and selecting would each report a row change on a half-filled list.
        // With the signals held back until the end of this block, the details are shown once, by
        // the call after it.
        const QSignalBlocker quiet(ItemList);
        ItemList->clear();
        ItemList->addItems(fill.items);
        if (ItemList->count() > 0)
            ItemList->setCurrentRow(0);
    }
    showSelected();
}

void TListDialog::showList()
{
    fillFromBook();
    exec();
}

void TListDialog::showSelected()
{
    const int k = selectedRow();
    // Stored before ListClick(), so that selectedRecord() already gives the new record there.
    m_selectedRecord =
        k < 0 ? std::nullopt
              : std::optional(Core::recordRef(m_book.lines(m_list), m_book.layout(m_list), k));
    ListClick();
}

void TListDialog::followBook()
{
    // The copy must come before fillWith(), which selects the first item and so overwrites
    // m_selectedRecord.
    const std::optional<Core::RecordRef> was = m_selectedRecord;
    fillWith(fill());
    if (!was)
        return;
    const int k = Core::findRecord(m_book.lines(m_list), m_book.layout(m_list), *was);
    // Row 0 is already selected by fillWith(), and a negative result leaves it so. A record that
    // moved from row 3 to row 5 gets row 5 selected here.
    if (k > 0) {
        const QSignalBlocker quiet(ItemList);
        ItemList->setCurrentRow(k);
    }
    showSelected();
}

void TListDialog::save(const Core::RecordChange &change)
{
    // Set up before the write, so that the refill also runs when saveChange() leaves by an
    // exception.
    const auto fillAgain = qScopeGuard([this] { fillWith(fill()); });
    saveChange(this, m_book, m_list, change);
}

void TListDialog::Nieuw_BtnClick()
{
    m_editor.setRecord({});
    if (m_editor.toon())
        save(Core::RecordChange::add(m_editor.record()));
}

// A changed appointment counts as not yet reported, so its alarm is given again.
void TListDialog::Wijzig_BtnClick()
{
    // A copy of its own: if the book changes while the entry dialog is open, followBook() may
    // select another record, but the replacement still names the one the user opened.
    const auto record = selectedRecord();
    if (!record)
        return;
    m_editor.setRecord(record->lines);
    if (m_editor.toon())
        save(Core::RecordChange::replace(*record, m_editor.record()));
}

int TListDialog::selectedRow() const
{
    return ItemList->count() > 0 ? ItemList->currentRow() : -1;
}

QString TListDialog::selectedItem() const
{
    const QListWidgetItem *item = ItemList->currentItem();
    return item ? item->text() : QString();
}

QString TListDialog::detailOfSelected(int offset) const
{
    return DetailLijst.detail(selectedRow(), offset);
}

void TListDialog::setDetail(QLabel *label, const QString &textValue)
{
    // detail() made the label 4 pixels wider than its widest text, so with 2 taken off here that
    // text still fits whole: 60 in 64 - 2 = 62.
    Ui::showShortened(label, textValue, label->width() - 2);
}

void TListDialog::Verwijderen_BtnClick()
{
    // The record is taken before the question, so the answer applies to the item that was asked
    // about. With an empty list no question appears.
    const auto record = selectedRecord();
    if (!record || !Ui::Messages::yesNo(this, QStringLiteral("Item verwijderen?"), selectedItem()))
        return;
    save(Core::RecordChange::remove(*record));
}

void TListDialog::Sluiten_BtnClick()
{
    reject();
}

bool TListDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == ItemList->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        // This call does not pass through a guarded connection as the button's does, so it is
        // guarded here; an exception must not escape into Qt's event handling.
        Ui::runGuarded([this] { Wijzig_BtnClick(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TListDialog::contextMenuEvent(QContextMenuEvent *event)
{
    // popup() returns at once; the chosen command runs later through its action's triggered
    // signal.
    PopupMenu1->popup(event->globalPos());
}

void TListDialog::showEvent(QShowEvent *event)
{
    // Each showing starts in the list, so the arrow keys work at once, even if a button had the
    // focus when the dialog was last closed.
    ItemList->setFocus();
    QDialog::showEvent(event);
}
