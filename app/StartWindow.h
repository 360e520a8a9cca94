#pragma once

#include <QMainWindow>

class Database;
class QLabel;

// The window the program opens with: for now it shows whether the central database
// answers and what it holds.
class StartWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit StartWindow(Database &db, QWidget *parent = nullptr);

    void showConnectionState(bool connected, const QString &detail);

private:
    Database &m_db;
    QLabel *m_state = nullptr;
};
