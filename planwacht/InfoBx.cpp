// The about box with the maker's logo and links.
#include "InfoBx.h"

#include "accessibleroles.h"
#include "commandline.h"
#include "dialogparts.h"
#include "launcher.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QToolButton>

namespace {

// Builds a dialog of text labels, two pictures, two clickable labels and a close button, and turns
// mouse and key input into closing the box or opening a page. The constructor creates the widgets
// first and then nests them in layouts, which hand them over to the frames they end up in. The
// clickable labels come from link(), which makes this dialog their event filter; eventFilter()
// then picks the label by its pointer, recolours it on press and release and calls the matching
// click slot. Those slots pass the folder kept since construction to OpenDocumentIn().
const QColor Navy(0x00, 0x00, 0x80);
const QColor Green(0x00, 0x80, 0x00);
const QColor Maroon(0x80, 0x00, 0x00);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Red(0xFF, 0x00, 0x00);

// Changes a copy of the label's palette and sets it again, because QLabel draws plain text in the
// WindowText role. Setting the role without a colour group covers active, inactive and disabled
// alike, so the colour stays when the window loses focus.
void setTextColor(QLabel *label, const QColor &c)
{
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, c);
    label->setPalette(p);
}

// Wrapping is off unless asked for: an unwrapped label's size hint is the width of its full line,
// which the constructor relies on for Author when it works out the width of the box.
QLabel *label(QWidget *parent, const char *name, const QString &text, bool wrap = false)
{
    QLabel *l = Ui::namedLabel(parent, QString::fromLatin1(name), text);
    l->setWordWrap(wrap);
    return l;
}

} // namespace

TInfoBox::TInfoBox(const QString &programFolder, QWidget *parent)
    : QDialog(parent)
    , m_programFolder(programFolder)
{
    setObjectName(QStringLiteral("InfoBox"));
    setWindowTitle(QStringLiteral("Planwacht Info"));

    Image1 = label(this, "Image1", {});
    Image1->setPixmap(QIcon(QStringLiteral(":/planwacht.svg")).pixmap(QSize(32, 32)));
    Image1->setFixedSize(32, 32);
    ProgrammaNaam = label(this, "ProgrammaNaam", QStringLiteral("Planwacht"));
    QFont bold = ProgrammaNaam->font();
    bold.setBold(true);
    ProgrammaNaam->setFont(bold);
    setTextColor(ProgrammaNaam, Navy);
    // "Versie 2.2": the version the build gives the program.
    Versie = label(this, "Versie", u"Versie " + Core::versionNumber());
    setTextColor(Versie, Green);
    Beschrijving =
        label(this, "Beschrijving", QStringLiteral("Hèt belmelder voor je desktop"), true);
    Beschrijving->setFixedWidth(
        QFontMetrics(font()).horizontalAdvance(QStringLiteral("belmelder voor")) + 6);
    setTextColor(Beschrijving, Maroon);

    KvImage = label(this, "KvImage", {});
    KvImage->setPixmap(QIcon(QStringLiteral(":/logo.svg")).pixmap(QSize(130, 45)));
    KvImage->setFixedSize(130, 45);
    auto *kvBorder = new QFrame(this);
    kvBorder->setObjectName(QStringLiteral("Bevel_Kv"));
    kvBorder->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto *kvLayout = new QVBoxLayout(kvBorder);
    kvLayout->setContentsMargins(2, 2, 2, 2);
    // KvImage was made as a child of the dialog; adding it to this layout moves it into kvBorder,
    // so the frame is drawn around the logo.
    kvLayout->addWidget(KvImage);

    Author = label(this, "Auteur",
                   QStringLiteral("Planwacht is freeware, geschreven door Geert Verhoef."));
    EMail = label(this, "EMail",
                  QStringLiteral("Stuur je vragen om informatie en je opmerkingen per e-mail naar "
                                 "info@korvelstade.nl"),
                  true);
    News = label(this, "Nieuws",
                 QStringLiteral("Blijf via hetzelfde adres in contact en kijk voor nieuws over "
                                "alle programma's van Korvelstade op:"),
                 true);
    Internetadres = link("Internetadres", QStringLiteral("www.korvelstade.nl"),
                         [this] { InternetadresClick(); });
    OfLbl = label(this, "OfLbl", QStringLiteral("of ga naar:"));
    PlanwachtAdres = link("PlanwachtAdres", QStringLiteral("www.korvelstade.nl/planwacht"),
                          [this] { PlanwachtAdresClick(); });

    // Nothing takes the focus, so Enter and Esc always reach the box itself.
    Sluiten_Btn =
        Ui::speedButton(this, QStringLiteral("Sluiten_Btn"), QStringLiteral("&OK"),
                        QStringLiteral("Sluit venster"), QStringLiteral(":/icons/ok.svg"));
    Sluiten_Btn->setMinimumSize(57, 23);
    connect(Sluiten_Btn, &QToolButton::clicked, this, &TInfoBox::Sluiten_BtnClick);
    Ui::filterKeyPresses(this, {this}, [this](const QKeyEvent *key) { return FormKeyDown(key); });

    auto *nameVersion = new QVBoxLayout;
    nameVersion->setSpacing(0);
    nameVersion->addWidget(ProgrammaNaam);
    nameVersion->addWidget(Versie);
    nameVersion->addStretch(1);
    auto *header = new QHBoxLayout;
    header->addWidget(Image1, 0, Qt::AlignTop);
    header->addSpacing(4);
    header->addLayout(nameVersion);
    header->addSpacing(8);
    header->addWidget(Beschrijving, 0, Qt::AlignTop);
    header->addStretch(1);
    header->addWidget(kvBorder, 0, Qt::AlignTop);

    auto *separator = new QFrame(this);
    separator->setObjectName(QStringLiteral("Bevel_Scheiding"));
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);

    auto *links = new QHBoxLayout;
    links->setSpacing(6);
    links->addWidget(Internetadres);
    links->addWidget(OfLbl);
    links->addWidget(PlanwachtAdres);
    links->addStretch(1);

    auto *frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Bevel_Frame"));
    frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
    auto *contents = new QVBoxLayout(frame);
    contents->setContentsMargins(8, 8, 8, 6);
    contents->setSpacing(3);
    contents->addLayout(header);
    contents->addWidget(separator);
    contents->addWidget(Author);
    contents->addWidget(EMail);
    contents->addWidget(News);
    contents->addLayout(links);

    // No side margins here: the width worked out below counts just the frame's two margins of 8
    // and its border twice. With a border of 1, an Author line of 400 pixels gives 418; one of 300
    // gives 318, so the minimum of 377 holds.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 1);
    layout->setSpacing(1);
    layout->addWidget(frame);
    layout->addWidget(Sluiten_Btn, 0, Qt::AlignLeft);

    // Wide enough for the longest line that does not wrap; the wrapped ones take the height
    // they need at that width.
    Ui::makeDialogWindow(
        this,
        QSize(std::max(377, Author->sizeHint().width() + 2 * 8 + 2 * frame->frameWidth()), 0));
}

// `follow` goes to announceAsLink() and is not called here; mouse clicks take another way, through
// eventFilter() to the click slots. Both ways must end in the same slot for a label, which the
// lambdas in the constructor see to.
QLabel *TInfoBox::link(const char *name, const QString &text, std::function<void()> follow)
{
    QLabel *l = label(this, name, text);
    Ui::announceAsLink(l, std::move(follow));
    QFont underlined = l->font();
    underlined.setUnderline(true);
    l->setFont(underlined);
    setTextColor(l, Blue);
    l->setCursor(Qt::PointingHandCursor);
    // eventFilter() recognises the labels by the members Internetadres and PlanwachtAdres, which
    // are assigned after this function returns. A further link needs its own member and its own
    // case there, or its clicks go unanswered.
    l->installEventFilter(this);
    return l;
}

void TInfoBox::showModeless()
{
    if (isVisible())
        return;
    // show() returns at once, unlike exec(), so the object must live on after the call. Raising
    // and activating follow because they need a window that is already shown.
    show();
    raise();
    activateWindow();
}

void TInfoBox::Sluiten_BtnClick()
{
    close();
}

// Enter and Escape both close the box.
bool TInfoBox::FormKeyDown(const QKeyEvent *key)
{
    // The same closure serves as the OK and the cancel action, since the box has nothing to
    // confirm or discard.
    const auto closeDialog = [this] {
        Sluiten_BtnClick();
    };
    return Ui::okCancelKey(key, closeDialog, closeDialog);
}

void TInfoBox::InternetadresMouseDown()
{
    setTextColor(Internetadres, Red);
}

void TInfoBox::InternetadresMouseUp()
{
    setTextColor(Internetadres, Blue);
}

void TInfoBox::PlanwachtAdresMouseDown()
{
    setTextColor(PlanwachtAdres, Red);
}

void TInfoBox::PlanwachtAdresMouseUp()
{
    setTextColor(PlanwachtAdres, Blue);
}

// Each label opens the page about what it shows: the maker's address the maker's page, the
// program's address the program's page.
void TInfoBox::InternetadresClick()
{
    OpenDocumentIn(this, m_programFolder, korvelstadePage());
}

void TInfoBox::PlanwachtAdresClick()
{
    OpenDocumentIn(this, m_programFolder, planwachtPage());
}

// A link is red while a mouse button is held on it. It turns blue again before the page opens,
// so a message about a missing page never finds it still red.
bool TInfoBox::eventFilter(QObject *watched, QEvent *event)
{
    const bool internet = watched == Internetadres;
    if (!internet && watched != PlanwachtAdres)
        return QDialog::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        internet ? InternetadresMouseDown() : PlanwachtAdresMouseDown();
        return true;
    }
    // Qt sends the release to the widget that took the press, even when the pointer has left it.
    // So the colour is restored for whichever button and place, while the page opens just for a
    // left button let go inside the label: on a label 100 wide, x = 120 restores blue and opens
    // nothing.
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        internet ? InternetadresMouseUp() : PlanwachtAdresMouseUp();
        if (mouse->button() == Qt::LeftButton &&
            static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint()))
            internet ? InternetadresClick() : PlanwachtAdresClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
