// "Agenda synchroniseren": the calendar server, the user and password, the user's calendars found
// on the server to choose from, how often to sync, a certificate to trust, and what the last
// sync did.
#pragma once

#include "settings.h"

#include <QDialog>

class QCheckBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;
class QToolButton;

namespace Core::Sync {
class SyncService;
struct Discovery;
} // namespace Core::Sync

class TSynchroniserenForm : public QDialog
{
    Q_OBJECT
public:
    TSynchroniserenForm(Core::Sync::SyncService &sync, const QString &dataFolder,
                        QWidget *parent = nullptr);

    // Shows the settings as they are stored and waits for OK or Annuleren.
    void showDialog();

public Q_SLOTS:
    void Zoeken_BtnClick();
    void Certificaat_BtnClick();
    void Ok_BtnClick();
    void Annuleren_BtnClick();

public:
    QCheckBox *Aan_Chk = nullptr;
    QLineEdit *Server_Edit = nullptr;
    QLineEdit *Gebruiker_Edit = nullptr;
    QLineEdit *Wachtwoord_Edit = nullptr;
    QLabel *Sleutelbos_Lbl = nullptr;
    QLineEdit *Certificaat_Edit = nullptr;
    QToolButton *Certificaat_Btn = nullptr;
    QToolButton *Zoeken_Btn = nullptr;
    QLabel *Zoeken_Lbl = nullptr;
    QListWidget *Agendas_List = nullptr;
    QSpinBox *Interval_Spin = nullptr;
    QLabel *Status_Lbl = nullptr;
    QToolButton *Ok_Btn = nullptr;
    QToolButton *Annuleren_Btn = nullptr;

private:
    bool FormKeyDown(const QKeyEvent *key);
    Core::Settings::SyncSettings fromFields() const;
    bool accountGiven(const Core::Settings::SyncSettings &settings);
    void found(const Core::Sync::Discovery &discovery);
    void showStatus();
    void enableFields();

    Core::Sync::SyncService &m_sync;
    QString m_folder;
    Core::Settings::SyncSettings m_stored;
    bool m_searching = false;
};
