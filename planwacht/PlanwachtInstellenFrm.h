// The autostart dialog: whether and how Planwacht starts when the user logs on.
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class QToolButton;

class TPlanwachtInstellenForm : public QDialog
{
    Q_OBJECT
public:
    explicit TPlanwachtInstellenForm(QWidget *parent = nullptr);

    // Stores the start command: this executable, quoted, with `switches` after it. Throws the
    // platform error when it cannot be stored.
    void SetValInReg(const QStringList &switches);

public Q_SLOTS:
    void VoerAutoStartIn();
    void WelOpstartenMetMinimaliseer_BtnClick();
    void WelOpstartenMetVerberg_BtnClick();
    void WelOpstartenMetMinimaliseerEnVerberg_BtnClick();
    void HaalAutoStartWeg();
    void Sluiten_BtnClick();

private:
    bool FormKeyDown(const QKeyEvent *key);
    void setAutoStart(const QStringList &switches, const QString &confirmation);


public:
    QLabel *InstalleerLbl = nullptr;
    QLabel *DeInstalleerLbl = nullptr;
    QToolButton *WelOpstarten_Btn = nullptr;
    QToolButton *WelOpstartenMetMinimaliseer_Btn = nullptr;
    QToolButton *WelOpstartenMetVerberg_Btn = nullptr;
    QToolButton *WelOpstartenMetMinimaliseerEnVerberg_Btn = nullptr;
    QToolButton *NietOpstarten_Btn = nullptr;
    QToolButton *Sluiten_Btn = nullptr;
};
