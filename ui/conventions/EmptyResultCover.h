#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class QAbstractItemModel;
class QLabel;
class QStackedWidget;
class QWidget;

// When a grid's query returns no rows the grid is hidden and a label saying what was not
// found takes exactly its place; when rows come back the grid returns. The grid is moved into
// a stack that takes its place in the layout (or its geometry, outside a layout); its parent
// therefore changes, its object name and everything else stay.
class EmptyResultCover : public QObject {
    Q_OBJECT
public:
    EmptyResultCover(QWidget *grid, const QString &text, const QString &labelObjectName = QString());

    QLabel *label() const { return m_label; }
    void setText(const QString &text);

    void showEmpty(bool empty);
    void showForRowCount(int rows) { showEmpty(rows == 0); }
    bool isShowingEmpty() const;

    // Follows the model from now on: every reset, insertion and removal shows or hides the label.
    void followModel(QAbstractItemModel *model);

private:
    void refreshFromModel();

    QWidget *m_grid;
    QStackedWidget *m_stack;
    QLabel *m_label;
    QPointer<QAbstractItemModel> m_model;
};
