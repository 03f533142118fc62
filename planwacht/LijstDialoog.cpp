// The pattern of Planwacht's three list dialogs: the list of records with its detail strip, the
// button column and the popup menu with the same commands.
#include "LijstDialoog.h"

#include "PlanwachtFrm.h"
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

// Shows one of the book's lists in a dialog and keeps items, details and selected record in step
// while the book changes. A derived class supplies the items through vulling(), the detail display
// through LijstClick() and the new and change commands; detail pairs are added with detail()
// before maakAf() closes the strip. vul() refills the list and ends in toonGekozen(), which stores
// the record's identity and calls LijstClick(). A change signal from the book leads through
// volgBoek() to vul() and then restores the selection, whereas bewaar() saves a change and refills
// with the first item selected.
TLijstDialoog::TLijstDialoog(TPlanwachtForm &planwacht, Core::AppointmentBook::List lijst,
                             const char *naam, const QString &caption, const char *lijstNaam,
                             const QString &woord, QWidget *parent)
    : QDialog(parent)
    , PlanwachtForm(planwacht)
    , m_lijst(lijst)
{
    setObjectName(QString::fromLatin1(naam));
    setWindowTitle(caption);

    Lijst = new Ui::KeepSelection<QListWidget>(this);
    Lijst->setObjectName(QString::fromLatin1(lijstNaam));
    // Named, as the dialog, after what it holds.
    Lijst->setAccessibleName(caption);
    Lijst->setSelectionMode(QAbstractItemView::SingleSelection);
    // Seven items high, as designed, however large the font.
    Lijst->setMinimumWidth(313);
    // With a line height of 15 and a frame of 1 the sum is 7 * 15 + 2 + 4 = 111, so the minimum of
    // 123 holds; at a height of 20 it is 146 and the list grows.
    Lijst->setFixedHeight(
        std::max(123, 7 * Lijst->fontMetrics().height() + 2 * Lijst->frameWidth() + 4));
    // Mouse events of a scrolling view arrive at its viewport, so a filter on Lijst itself would
    // miss the double-click.
    Lijst->viewport()->installEventFilter(this);
    // Enter changes the selected item and Escape closes, whatever the shift state; the Delete
    // key means nothing here.
    Ui::filterKeyPresses(this, {Lijst}, [this](const QKeyEvent *key) {
        return Ui::okCancelKey(
            key, [this] { Wijzig_BtnClick(); }, [this] { Sluiten_BtnClick(); });
    });
    // No row may be selected before the derived constructor runs: this signal would reach
    // LijstClick(), which is still pure virtual here.
    connect(Lijst, &QListWidget::currentRowChanged, this, &TLijstDialoog::toonGekozen);
    connect(&planwacht.book(), &Core::AppointmentBook::changed, this,
            [this](Core::AppointmentBook::List lijst) {
                // A hidden dialog is left as it was, so it has to be filled again, for instance
                // with vulUitBoek(), before it is next shown.
                if (lijst == m_lijst && isVisible())
                    volgBoek();
            });

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_strook = new QHBoxLayout(Bevel1);
    m_strook->setContentsMargins(6, 3, 6, 3);
    m_strook->setSpacing(4);

    Sluiten_Btn =
        Ui::speedButton(this, QStringLiteral("Sluiten_Btn"), QStringLiteral("Sluiten"),
                        QStringLiteral("Sluit venster"), QStringLiteral(":/icons/ok.svg"));
    Nieuw_Btn = Ui::speedButton(this, QStringLiteral("Nieuw_Btn"), QStringLiteral("Nieuw"),
                                QStringLiteral("Nieuwe %1 (Ctrl+N)").arg(woord),
                                QStringLiteral(":/icons/nieuw.svg"));
    Wijzig_Btn = Ui::speedButton(this, QStringLiteral("Wijzig_Btn"), QStringLiteral("Wijzig"),
                                 QStringLiteral("Wijzig %1 (Ctrl+W / Enter)").arg(woord),
                                 QStringLiteral(":/icons/wijzig.svg"));
    Verwijderen_Btn = Ui::speedButton(
        this, QStringLiteral("Verwijderen_Btn"), QStringLiteral("Wis"),
        QStringLiteral("Verwijder %1 (Ctrl+D)").arg(woord), QStringLiteral(":/icons/wis.svg"));
    connect(Sluiten_Btn, &QToolButton::clicked, this, &TLijstDialoog::Sluiten_BtnClick);
    connect(Nieuw_Btn, &QToolButton::clicked, this, &TLijstDialoog::Nieuw_BtnClick);
    connect(Wijzig_Btn, &QToolButton::clicked, this, &TLijstDialoog::Wijzig_BtnClick);
    connect(Verwijderen_Btn, &QToolButton::clicked, this, &TLijstDialoog::Verwijderen_BtnClick);

    B1 = Ui::line(this, QStringLiteral("B1"), Qt::Horizontal);
    B2 = Ui::line(this, QStringLiteral("B2"), Qt::Horizontal);
    B3 = Ui::line(this, QStringLiteral("B3"), Qt::Horizontal);
    auto *kolom = new QVBoxLayout;
    kolom->setSpacing(2);
    kolom->addWidget(B1);
    kolom->addWidget(Sluiten_Btn);
    kolom->addWidget(B2);
    kolom->addWidget(Nieuw_Btn);
    kolom->addWidget(Wijzig_Btn);
    kolom->addWidget(Verwijderen_Btn);
    kolom->addWidget(B3);
    kolom->addStretch(1);
    int knopBreedte = 82;
    for (QToolButton *knop : {Sluiten_Btn, Nieuw_Btn, Wijzig_Btn, Verwijderen_Btn})
        knopBreedte = std::max(knopBreedte, knop->sizeHint().width());
    for (QToolButton *knop : {Sluiten_Btn, Nieuw_Btn, Wijzig_Btn, Verwijderen_Btn})
        knop->setFixedWidth(knopBreedte);

    auto *raster = new QGridLayout(this);
    raster->setContentsMargins(4, 4, 6, 4);
    raster->setHorizontalSpacing(8);
    raster->setVerticalSpacing(4);
    raster->addWidget(Lijst, 0, 0);
    raster->addWidget(Bevel1, 1, 0);
    raster->addLayout(kolom, 0, 1, 2, 1);

    // The popup menu's shortcuts work wherever the focus is in the dialog.
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    auto item = [this](const char *name, const QString &caption, QKeyCombination toets,
                       void (TLijstDialoog::*handler)()) {
        QAction *a = PopupMenu1->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(QKeySequence(toets));
        addAction(a);
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    Nieuw1 = item("Nieuw1", QStringLiteral("Nieuw"), Qt::CTRL | Qt::Key_N,
                  &TLijstDialoog::Nieuw_BtnClick);
    Wijzigen1 = item("Wijzigen1", QStringLiteral("Wijzigen"), Qt::CTRL | Qt::Key_W,
                     &TLijstDialoog::Wijzig_BtnClick);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName(QStringLiteral("N1"));
    Verwijderen1 = item("Verwijderen1", QStringLiteral("Verwijderen"), Qt::CTRL | Qt::Key_D,
                        &TLijstDialoog::Verwijderen_BtnClick);
}

// The value label is made bold before it is measured, since bold text is usually wider. Its width
// is fixed to the wider of `breedste` and the not-applicable text plus 4, so changing values do
// not shift the strip: 100 and 30 pixels give 104. zetDetail() uses that width less 2, 102 here,
// so the widest text still fits whole.
QLabel *TLijstDialoog::detail(const char *lblNaam, const QString &caption, const char *naam,
                              const QString &breedste)
{
    QLabel *lbl = Ui::namedLabel(Bevel1, QString::fromLatin1(lblNaam), caption);
    QLabel *waarde = Ui::namedLabel(Bevel1, QString::fromLatin1(naam), Core::NietVanToepassing);
    QFont vet = waarde->font();
    vet.setBold(true);
    waarde->setFont(vet);
    // Room for the widest text and the label's margins.
    const QFontMetrics maten = waarde->fontMetrics();
    waarde->setFixedWidth(std::max(maten.horizontalAdvance(breedste),
                                   maten.horizontalAdvance(Core::NietVanToepassing)) +
                          4);
    if (m_strook->count() > 0)
        m_strook->addSpacing(8);
    m_strook->addWidget(lbl);
    m_strook->addWidget(waarde);
    return waarde;
}

void TLijstDialoog::maakAf()
{
    // The stretch keeps the pairs to the left and must stay the last entry, so no detail() may
    // follow.
    m_strook->addStretch(1);
    Ui::makeDialogWindow(this, QSize(407, 155));
}

void TLijstDialoog::vul(const Core::Lijstvulling &vulling)
{
    DetailLijst = vulling;
    {
        // Clearing and selecting could raise currentRowChanged while the list is half filled. The
        // signals stay blocked meanwhile, and toonGekozen() is called once afterwards, also for an
        // empty list, so that LijstClick() can show that nothing is selected.
        const QSignalBlocker stil(Lijst);
        Lijst->clear();
        Lijst->addItems(vulling.items);
        if (Lijst->count() > 0)
            Lijst->setCurrentRow(0);
    }
    toonGekozen();
}

// The row number is used directly as an index into the book's lines, so the items must match the
// book at this moment; volgBoek() refills first for that reason. The record is stored before
// LijstClick() runs, and is empty when nothing is selected.
void TLijstDialoog::toonGekozen()
{
    const int k = gekozen();
    const Core::AppointmentBook &book = PlanwachtForm.book();
    m_gekozenRecord =
        k < 0 ? std::nullopt
              : std::optional(Core::recordRef(book.lines(m_lijst), book.layout(m_lijst), k));
    LijstClick();
}

void TLijstDialoog::volgBoek()
{
    // Copied first, because vul() selects row 0 and overwrites m_gekozenRecord.
    const std::optional<Core::RecordRef> was = m_gekozenRecord;
    vul(vulling());
    if (!was)
        return;
    const Core::AppointmentBook &book = PlanwachtForm.book();
    const int k = Core::findRecord(book.lines(m_lijst), book.layout(m_lijst), *was);
    // Row 0 is already selected by vul(), so just a later row needs a move; with a lower result
    // the first item stays selected. If two records come in ahead of the one at row 3, it is found
    // at 5 and selected there.
    if (k > 0) {
        const QSignalBlocker stil(Lijst);
        Lijst->setCurrentRow(k);
    }
    toonGekozen();
}

void TLijstDialoog::bewaar(const Core::RecordChange &wijziging)
{
    // The guard runs when the function is left, by its end or by an exception, so vulling() is
    // asked after the save and the list shows what the book then holds.
    const auto vulAan = qScopeGuard([this] { vul(vulling()); });
    switch (m_lijst) {
    case Core::AppointmentBook::Afspraken:
        PlanwachtForm.BewaarAfspraken(wijziging);
        break;
    case Core::AppointmentBook::Herhaald:
        PlanwachtForm.BewaarHerhaald(wijziging);
        break;
    case Core::AppointmentBook::Verjaardagen:
        PlanwachtForm.BewaarVerjaardagen(wijziging);
        break;
    }
}

int TLijstDialoog::gekozen() const
{
    return Lijst->count() > 0 ? Lijst->currentRow() : -1;
}

QString TLijstDialoog::gekozenItem() const
{
    const QListWidgetItem *item = Lijst->currentItem();
    return item ? item->text() : QString();
}

QString TLijstDialoog::detailVanGekozen(int offset) const
{
    return DetailLijst.detail(gekozen(), offset);
}

void TLijstDialoog::zetDetail(QLabel *label, const QString &tekst)
{
    // A text that fits gets an empty hint, which also clears the one left by an earlier, longer
    // text.
    const QString past = label->fontMetrics().elidedText(tekst, Qt::ElideRight, label->width() - 2);
    label->setText(past);
    label->setToolTip(past == tekst ? QString() : Ui::plainToolTip(tekst));
}

void TLijstDialoog::Verwijderen_BtnClick()
{
    // The record is copied before the question is put. If the book changes while the question
    // stands and the list is refilled, the answer still applies to the record that was asked
    // about.
    const auto record = gekozenRecord();
    if (!record || !Ui::Messages::jaNee(this, QStringLiteral("Item verwijderen?"), gekozenItem()))
        return;
    bewaar(Core::RecordChange::remove(*record));
}

void TLijstDialoog::Sluiten_BtnClick()
{
    reject();
}

bool TLijstDialoog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Lijst->viewport() && event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Wijzig_BtnClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TLijstDialoog::contextMenuEvent(QContextMenuEvent *event)
{
    PopupMenu1->popup(event->globalPos());
}

void TLijstDialoog::showEvent(QShowEvent *event)
{
    // Enter and Escape are filtered on the list, so it gets the focus at each showing.
    Lijst->setFocus();
    QDialog::showEvent(event);
}
