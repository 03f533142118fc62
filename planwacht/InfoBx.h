// The about box with the maker's logo and links.
#pragma once

#include <QDialog>
#include <functional>

class QKeyEvent;
class QLabel;
class QToolButton;

class TInfoBox : public QDialog
{
    Q_OBJECT
public:
    // The two page files lie in `programFolder`.
    explicit TInfoBox(const QString &programFolder, QWidget *parent = nullptr);

    // Shows the box without blocking the main window; asked again while it is open, it stays.
    void showModeless();

    // The page files the two links open, beside the executable.
    static QString korvelstadePage() { return QStringLiteral("Korvelstade op internet.html"); }
    static QString planwachtPage() { return QStringLiteral("Planwacht op internet.html"); }

public Q_SLOTS:
    void Sluiten_BtnClick();
    void InternetadresClick();
    void PlanwachtAdresClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool FormKeyDown(const QKeyEvent *key);
    void InternetadresMouseDown();
    void InternetadresMouseUp();
    void PlanwachtAdresMouseDown();
    void PlanwachtAdresMouseUp();
    // `follow` opens the page, as a click does.
    QLabel *link(const char *name, const QString &text, std::function<void()> follow);

    QString m_programFolder;

public:
    QLabel *Image1 = nullptr;
    QLabel *ProgrammaNaam = nullptr;
    QLabel *Versie = nullptr;
    QLabel *Beschrijving = nullptr;
    QLabel *KvImage = nullptr;
    QLabel *Author = nullptr;
    QLabel *EMail = nullptr;
    QLabel *News = nullptr;
    QLabel *Internetadres = nullptr;
    QLabel *OfLbl = nullptr;
    QLabel *PlanwachtAdres = nullptr;
    QToolButton *Sluiten_Btn = nullptr;
};
