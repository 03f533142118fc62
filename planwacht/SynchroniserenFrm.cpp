// "Agenda synchroniseren": the calendar server, the user and password, the user's calendars found
// on the server to choose from, how often to sync, a certificate to trust, and what the last
// sync did.
#include "SynchroniserenFrm.h"

#include "application.h"
#include "davaddress.h"
#include "dialogparts.h"
#include "messages.h"
#include "syncengine.h"
#include "syncservice.h"
#include "syncsetup.h"
#include "syncstatus.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QToolButton>

using namespace Core;
using namespace Core::Sync;

namespace {

// A label whose text comes later and may take several lines: its room is kept from the start,
// so the fixed dialog never cuts a text off.
QLabel *messageLabel(QWidget *parent, const char *name, int lines)
{
    QLabel *label = Ui::namedLabel(parent, QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Height for the given number of lines plus 2 pixels: 4 lines of 17 pixels make 70.
    label->setMinimumHeight(label->fontMetrics().lineSpacing() * lines + 2);
    return label;
}

// Makes the line edits for server, user, password and certificate alike. The accessible name is
// passed in because the visible caption is a separate label, made later.
QLineEdit *field(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setAccessibleName(accessibleName);
    edit->setMinimumWidth(300);
    return edit;
}

} // namespace

// Builds the dialog once; showDialog() fills it from the settings at each opening. Searching and
// asking the keyring give their answers through signals of the sync service, which arrive later
// and may find the dialog closed. Fields become settings in fromFields() alone, and nothing is
// stored before Ok_BtnClick(). The service is held by reference and must outlive the dialog.
TSynchroniserenForm::TSynchroniserenForm(SyncService &sync, const QString &dataFolder,
                                         QWidget *parent)
    : QDialog(parent)
    , m_sync(sync)
    , m_folder(dataFolder)
{
    setObjectName(QStringLiteral("SynchroniserenForm"));
    setWindowTitle(QStringLiteral("Agenda synchroniseren"));

    Aan_Chk = new QCheckBox(QStringLiteral("&Synchroniseren met een agenda op een CalDAV-server"),
                            this);
    Aan_Chk->setObjectName(QStringLiteral("Aan_Chk"));
    Server_Edit = field(this, "Server_Edit", QStringLiteral("Serveradres"));
    Server_Edit->setPlaceholderText(QStringLiteral("https://agenda.voorbeeld.nl/"));
    Gebruiker_Edit = field(this, "Gebruiker_Edit", QStringLiteral("Gebruikersnaam"));
    Wachtwoord_Edit = field(this, "Wachtwoord_Edit", QStringLiteral("Wachtwoord"));
    Wachtwoord_Edit->setEchoMode(QLineEdit::Password);
    Sleutelbos_Lbl = messageLabel(this, "Sleutelbos_Lbl", 3);
    Certificaat_Edit = field(this, "Certificaat_Edit", QStringLiteral("Certificaat"));
    Certificaat_Edit->setPlaceholderText(QStringLiteral("alleen voor een server met een eigen "
                                                        "certificaat"));
    Certificaat_Btn = Ui::speedButton(this, QStringLiteral("Certificaat_Btn"),
                                      QStringLiteral("&Kiezen..."),
                                      QStringLiteral("Kies het certificaat van de server"));
    Zoeken_Btn = Ui::speedButton(this, QStringLiteral("Zoeken_Btn"),
                                 QStringLiteral("Agenda's &zoeken"),
                                 QStringLiteral("Zoek je agenda's op de server"));
    Zoeken_Lbl = messageLabel(this, "Zoeken_Lbl", 4);
    Agendas_List = new QListWidget(this);
    Agendas_List->setObjectName(QStringLiteral("Agendas_List"));
    Agendas_List->setAccessibleName(QStringLiteral("Agenda's"));
    // About four rows high whatever is found; a longer list scrolls.
    Agendas_List->setFixedHeight(Agendas_List->fontMetrics().height() * 4 + 8);
    Interval_Spin = new QSpinBox(this);
    Interval_Spin->setObjectName(QStringLiteral("Interval_Spin"));
    Interval_Spin->setAccessibleName(QStringLiteral("Minuten tussen twee synchronisaties"));
    // The spin box also clamps what showDialog() puts in it, so a stored number outside this range
    // comes back from fromFields() as the nearest limit.
    Interval_Spin->setRange(1, Settings::MaxSyncMinutes);
    // When the sync last looked and what it last changed, and on lines of their own what needs
    // the user: room for both, which a run may change while the dialog is open.
    Status_Lbl = messageLabel(this, "Status_Lbl", 4);

    const Ui::OkCancelRow buttons = Ui::okCancelRow(
        this, {QStringLiteral("&OK"), QStringLiteral("Bewaar en sluit"),
               QStringLiteral("&Annuleren"), QStringLiteral("Sluit zonder te bewaren"),
               QStringLiteral(":/icons/ok.svg"), QStringLiteral(":/icons/annuleren.svg")});
    Ok_Btn = buttons.ok;
    Annuleren_Btn = buttons.cancel;
    connect(Zoeken_Btn, &QToolButton::clicked, this,
            Ui::guard(this, &TSynchroniserenForm::Zoeken_BtnClick));
    connect(Certificaat_Btn, &QToolButton::clicked, this,
            Ui::guard(this, &TSynchroniserenForm::Certificaat_BtnClick));
    connect(Aan_Chk, &QCheckBox::toggled, this, [this] { enableFields(); });
    // The answer to discover() in Zoeken_BtnClick().
    connect(&m_sync, &SyncService::discovered, this,
            [this](const Discovery &discovery) { Ui::runGuarded([&] { found(discovery); }); });
    connect(&m_sync, &SyncService::passwordChecked, this,
            [this](const PasswordStore::Answer &answer) {
                // NotFound is no error here: it is the normal state before a first password, so it
                // gets an explanation of where the password will go. Other failures show the
                // message that came with the answer.
                Sleutelbos_Lbl->setText(
                    answer.ok() ? QStringLiteral("Je wachtwoord is in de sleutelbos bewaard; "
                                                 "vul het alleen in om het te veranderen.")
                    : answer.result == PasswordStore::Result::NotFound
                        ? QStringLiteral("Je wachtwoord wordt in de sleutelbos van het "
                                         "bureaublad bewaard, nooit in een bestand.")
                        : answer.message);
            });
    connect(&m_sync, &SyncService::statusChanged, this,
            [this] { Ui::runGuarded([this] { showStatus(); }); });
    // What the dialog says of the password and of the last sync is about the account in the
    // fields: another user, server or calendar has not synced yet.
    for (QLineEdit *edit : {Server_Edit, Gebruiker_Edit})
        connect(edit, &QLineEdit::editingFinished, this, [this] {
            // editingFinished comes on Enter or when the field loses focus, not at each letter, so
            // the keyring is not asked about half a name. setText() does not emit it, which is why
            // showDialog() asks for itself.
            Ui::runGuarded([this] {
                m_sync.checkPassword(fromFields());
                showStatus();
            });
        });
    // Also fires when code empties or fills the list, so the status follows the calendar that
    // found() selects.
    connect(Agendas_List, &QListWidget::currentItemChanged, this,
            [this] { Ui::runGuarded([this] { showStatus(); }); });
    Ui::filterKeyPresses(this, {this, Server_Edit, Gebruiker_Edit, Wachtwoord_Edit,
                                Certificaat_Edit, Agendas_List, Interval_Spin, Aan_Chk},
                         [this](const QKeyEvent *key) { return FormKeyDown(key); });

    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(4);
    // Puts a caption, its control and, if given, a button on one grid row. Without a button the
    // control takes the button's column too, so the right edges line up.
    auto row = [&](int at, const char *name, const QString &caption, QWidget *control,
                   QWidget *beside = nullptr) {
        // A caption stands beside the first line of what it names.
        grid->addWidget(Ui::namedLabel(this, QString::fromLatin1(name), caption, control), at, 0,
                        control == Agendas_List ? Qt::AlignTop : Qt::Alignment());
        grid->addWidget(control, at, 1, 1, beside ? 1 : 2);
        if (beside)
            grid->addWidget(beside, at, 2);
    };
    grid->addWidget(Aan_Chk, 0, 0, 1, 3);
    row(1, "Server_Lbl", QStringLiteral("Serveradres:"), Server_Edit);
    row(2, "Gebruiker_Lbl", QStringLiteral("Gebruikersnaam:"), Gebruiker_Edit);
    row(3, "Wachtwoord_Lbl", QStringLiteral("Wachtwoord:"), Wachtwoord_Edit);
    grid->addWidget(Sleutelbos_Lbl, 4, 1, 1, 2);
    row(5, "Certificaat_Lbl", QStringLiteral("Certificaat:"), Certificaat_Edit, Certificaat_Btn);
    grid->addWidget(Zoeken_Btn, 6, 1, Qt::AlignLeft);
    grid->addWidget(Zoeken_Lbl, 7, 1, 1, 2);
    row(8, "Agendas_Lbl", QStringLiteral("Agenda:"), Agendas_List);
    auto *interval = new QHBoxLayout;
    interval->addWidget(Interval_Spin);
    interval->addWidget(Ui::namedLabel(this, QStringLiteral("Minuten_Lbl"),
                                       QStringLiteral("minuten, en bij elke wijziging")));
    interval->addStretch(1);
    grid->addWidget(Ui::namedLabel(this, QStringLiteral("Interval_Lbl"),
                                   QStringLiteral("Synchroniseren elke:"), Interval_Spin),
                    9, 0);
    grid->addLayout(interval, 9, 1, 1, 2);
    grid->addWidget(Ui::namedLabel(this, QStringLiteral("Laatste_Lbl"),
                                   QStringLiteral("Laatste keer:")),
                    10, 0, Qt::AlignTop);
    grid->addWidget(Status_Lbl, 10, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->addLayout(grid);
    layout->addWidget(Ui::line(this, QStringLiteral("Bevel1"), Qt::Horizontal));
    layout->addLayout(buttons.row);
    Ui::makeDialogWindow(this);
}

void TSynchroniserenForm::showDialog()
{
    // Must be read before the fields are filled: changing the list already runs showStatus(),
    // which compares the fields with m_stored.
    m_stored = Settings::syncSettings(m_folder);
    // Without a configured calendar the box starts checked, so the fields are open for a first
    // visit. With one it shows the stored choice, and a sync that was switched off stays off.
    Aan_Chk->setChecked(m_stored.enabled || !m_stored.configured());
    Server_Edit->setText(m_stored.server);
    Gebruiker_Edit->setText(m_stored.user);
    // The stored password is never shown. Left empty, the field means that the password stays as
    // it is, see Ok_BtnClick().
    Wachtwoord_Edit->clear();
    Certificaat_Edit->setText(m_stored.caFile);
    Interval_Spin->setValue(m_stored.intervalMinutes);
    Agendas_List->clear();
    if (m_stored.configured()) {
        // Only the stored calendar is listed, without asking the server; a search replaces it. Its
        // address stands in when no name is stored, and is also kept under UserRole, where
        // fromFields() reads it.
        auto *item = new QListWidgetItem(
            m_stored.calendarName.isEmpty() ? m_stored.calendar : m_stored.calendarName,
            Agendas_List);
        item->setData(Qt::UserRole, m_stored.calendar);
        item->setToolTip(m_stored.calendar);
        Agendas_List->setCurrentItem(item);
    }
    // Whether a keyring can be reached, and holds the password: said beside the field.
    Sleutelbos_Lbl->setText(QStringLiteral("De sleutelbos wordt gevraagd naar je wachtwoord..."));
    // Called after the waiting text is set, so the answer replaces that text and not the other way
    // round.
    m_sync.checkPassword(m_stored);
    Zoeken_Lbl->setText(m_stored.configured()
                            ? QString()
                            : QStringLiteral("Vul het adres, je naam en je wachtwoord in en "
                                             "zoek je agenda's."));
    showStatus();
    // Called explicitly because setChecked() emits toggled only when the mark changes. A search
    // begun at an earlier opening may also still be running.
    enableFields();
    // A first visit starts where the user starts: the server's address.
    if (!m_stored.configured())
        Server_Edit->setFocus();
    exec();
}

void TSynchroniserenForm::showStatus()
{
    // The service's status is about the stored account, so it is shown only while the fields still
    // name that one. Typing another user empties it, and typing the old one again brings it back.
    const QString status =
        fromFields().account() == m_stored.account() ? m_sync.status().line() : QString();
    Status_Lbl->setText(status.isEmpty() ? QStringLiteral("nog niet gesynchroniseerd") : status);
}

// The check box, OK and Annuleren are left out, so the user can always switch the sync on again or
// save it as off.
void TSynchroniserenForm::enableFields()
{
    const bool on = Aan_Chk->isChecked();
    for (QWidget *control :
         std::initializer_list<QWidget *>{Server_Edit, Gebruiker_Edit, Wachtwoord_Edit,
                                          Certificaat_Edit, Certificaat_Btn, Agendas_List,
                                          Interval_Spin})
        control->setEnabled(on);
    // Stays off during a search, so a second one cannot start before found() has had the answer to
    // the first.
    Zoeken_Btn->setEnabled(on && !m_searching);
}

Settings::SyncSettings TSynchroniserenForm::fromFields() const
{
    // Starts from the stored settings so that values without a field here, such as
    // awaitingFirstSync, are kept. The password is not part of them and travels separately.
    Settings::SyncSettings settings = m_stored;
    settings.enabled = Aan_Chk->isChecked();
    settings.server = DavAddress::typed(Server_Edit->text());
    settings.user = Gebruiker_Edit->text().trimmed();
    settings.caFile = Certificaat_Edit->text().trimmed();
    settings.intervalMinutes = Interval_Spin->value();
    // Without a chosen calendar both address and name are emptied, so an old address cannot slip
    // through; Ok_BtnClick() tests for that empty address.
    if (const QListWidgetItem *item = Agendas_List->currentItem()) {
        settings.calendar = item->data(Qt::UserRole).toString();
        settings.calendarName = item->text();
    } else {
        settings.calendar.clear();
        settings.calendarName.clear();
    }
    return settings;
}

// An address the sync may go to and a user name, or a warning at the field to mend.
bool TSynchroniserenForm::accountGiven(const Settings::SyncSettings &settings)
{
    // An empty refusal means the address is accepted. The address is checked before the user name
    // and the first problem ends the check, so the user gets one warning at a time.
    if (const QString refused = DavAddress::refusal(QUrl(settings.server)); !refused.isEmpty()) {
        Ui::Messages::warning(this, refused);
        Server_Edit->setFocus();
        return false;
    }
    if (settings.user.isEmpty()) {
        Ui::Messages::warning(this, QStringLiteral("Vul je gebruikersnaam in."));
        Gebruiker_Edit->setFocus();
        return false;
    }
    return true;
}

void TSynchroniserenForm::Zoeken_BtnClick()
{
    const Settings::SyncSettings settings = fromFields();
    if (!accountGiven(settings))
        return;
    // Set before discover(), because found() clears it: the other way round, an answer that came
    // at once would leave the button off.
    m_searching = true;
    enableFields();
    Zoeken_Lbl->setText(QStringLiteral("Agenda's zoeken op %1...")
                            .arg(DavAddress::serverName(QUrl(settings.server))));
    // The password goes along as it stands in the field. It is not given to setPassword() here, so
    // a search alone does not replace the one in use.
    m_sync.discover(settings, Wachtwoord_Edit->text());
}

void TSynchroniserenForm::found(const Discovery &discovery)
{
    // Cleared before the result is looked at, so the button also comes back after a failed search.
    m_searching = false;
    enableFields();
    if (!discovery.ok()) {
        // The list is left as it was, so a failed search does not cost the user the calendar
        // already chosen.
        Zoeken_Lbl->setText(discovery.message);
        return;
    }
    // Read before clear(): fromFields() takes the calendar from the current item, which is gone
    // afterwards.
    const QString chosen = fromFields().calendar;
    Agendas_List->clear();
    const QList<DavCalendar> calendars = eventCalendars(discovery);
    for (const DavCalendar &calendar : calendars) {
        auto *item = new QListWidgetItem(calendar.name(), Agendas_List);
        item->setData(Qt::UserRole, calendar.href);
        item->setToolTip(calendar.href);
        // Selects again the calendar that was chosen before, matched by address since names may
        // change or be alike. A single result is selected outright; with several and no match this
        // loop leaves the choice to the user.
        if (calendar.href == chosen || calendars.size() == 1)
            Agendas_List->setCurrentItem(item);
    }
    // Five calendars on the server of which three can hold appointments leave 2 others, and the
    // text names both numbers.
    const qsizetype others = discovery.calendars.size() - calendars.size();
    QString text = calendars.isEmpty() ? chooseCalendar(discovery).message
                   : calendars.size() == 1
                       ? QStringLiteral("1 agenda gevonden.")
                       : QStringLiteral("%1 agenda's gevonden; kies er een.").arg(calendars.size());
    if (others > 0)
        text += QStringLiteral(" %1 andere (met alleen taken of notities) kunnen geen afspraken "
                               "bevatten.")
                    .arg(others);
    Zoeken_Lbl->setText(text);
}

void TSynchroniserenForm::Certificaat_BtnClick()
{
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Certificaat van de server"), Certificaat_Edit->text(),
        QStringLiteral("Certificaten (*.pem *.crt *.cer *.der);;Alle bestanden (*)"));
    // Cancelling the file dialog gives an empty path, which must not wipe the certificate already
    // filled in.
    if (!path.isEmpty())
        Certificaat_Edit->setText(path);
}

void TSynchroniserenForm::Ok_BtnClick()
{
    Settings::SyncSettings settings = fromFields();
    // Switching off asks for no valid account: fields that are half filled in are stored as they
    // are.
    if (!settings.enabled) {
        // If the settings cannot be saved the dialog stays open with everything still in its
        // fields.
        if (!Ui::Messages::passes(this, m_sync.configure(settings)))
            return;
        accept();
        // m_stored still holds what was true at opening, so only a change from on to off makes the
        // service forget its records and tells the user. Saving a sync that was already off just
        // closes the dialog.
        if (m_stored.enabled) {
            m_sync.switchOff();
            Ui::Messages::information(
                this, QStringLiteral("De synchronisatie staat uit. Alle afspraken blijven staan "
                                     "waar ze staan; alleen wat de synchronisatie over de agenda "
                                     "bijhield, is vergeten."));
        }
        return;
    }
    if (!accountGiven(settings))
        return;
    // Reached when no search was done or nothing was picked from its results; a sync cannot be
    // switched on without a calendar.
    if (settings.calendar.isEmpty()) {
        Ui::Messages::warning(this, QStringLiteral("Zoek je agenda's op de server en kies er "
                                                   "een."));
        Zoeken_Btn->setFocus();
        return;
    }
    // Another user, server or calendar (or one never synced) is a new account: its first sync
    // waits for the user's answer to what it will do, and the sync stays on meanwhile.
    settings.awaitingFirstSync = SyncEngine::isFirstSync(m_folder, settings);
    // Stored before the password is handed over and before any run starts, so both work with the
    // new account.
    if (!Ui::Messages::passes(this, m_sync.configure(settings)))
        return;
    // Tried at once, by the count of the first sync or by a sync: the keyring gets it only once
    // the server took it, and a refusal asks again.
    const QString typed = Wachtwoord_Edit->text();
    // Emptied only now that the settings are saved: after a failed save the user need not type it
    // again, and after a good one it does not linger in the hidden dialog.
    Wachtwoord_Edit->clear();
    // An empty field keeps the password already known instead of replacing it with nothing.
    if (!typed.isEmpty())
        m_sync.setPassword(settings, typed);
    accept();
    // A new account only gets its count, even with a password typed. A known account with a new
    // password syncs at once, as a sync the user asked for, so its outcome is shown in a box. A
    // known account without one starts nothing here.
    if (settings.awaitingFirstSync)
        m_sync.preview();
    else if (!typed.isEmpty())
        m_sync.syncNow(true);
}

void TSynchroniserenForm::Annuleren_BtnClick()
{
    // Nothing has to be undone, since only OK stores anything. A search still running is not
    // stopped: its answer reaches found() in the closed dialog and frees the button there.
    reject();
}

bool TSynchroniserenForm::FormKeyDown(const QKeyEvent *key)
{
    // Serves the dialog itself and each field listed in the constructor, so Enter and Escape mean
    // the same wherever the cursor stands.
    return Ui::okCancelKey(key, this);
}
