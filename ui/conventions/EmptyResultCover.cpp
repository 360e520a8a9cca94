/*
 * Puts a grid and a centred, word-wrapped label into a stacked widget that takes the grid's place,
 * so one page or the other shows. showEmpty flips the page, and followModel ties it to a model's
 * row count through its reset, insert, remove and layout signals.
 */
#include "ui/conventions/EmptyResultCover.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QLayout>
#include <QStackedWidget>

EmptyResultCover::EmptyResultCover(QWidget *grid, const QString &text, const QString &labelObjectName)
    : QObject(grid), m_grid(grid)
{
    QWidget *parent = grid->parentWidget();
    m_stack = new QStackedWidget(parent);
    m_stack->setSizePolicy(grid->sizePolicy());
    m_stack->setFocusPolicy(Qt::NoFocus);
    QLayout *layout = parent ? parent->layout() : nullptr;
    // replaceWidget returns the grid's old layout item for the caller to delete; without a layout
    // the stack copies the grid's geometry instead.
    if (QLayoutItem *replaced = layout ? layout->replaceWidget(grid, m_stack) : nullptr)
        delete replaced;
    else
        m_stack->setGeometry(grid->geometry());
    // Read before addWidget reparents the grid, then copied to the stack so that a hidden grid
    // stays hidden.
    const bool wasHidden = grid->isHidden();
    m_stack->addWidget(grid);

    m_label = new QLabel(text, m_stack);
    m_label->setObjectName(labelObjectName);
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_stack->addWidget(m_label);
    m_stack->setCurrentWidget(grid);
    m_stack->setVisible(!wasHidden);
}

void EmptyResultCover::setText(const QString &text)
{
    m_label->setText(text);
}

void EmptyResultCover::showEmpty(bool empty)
{
    m_stack->setCurrentWidget(empty ? static_cast<QWidget *>(m_label) : m_grid);
}

bool EmptyResultCover::isShowingEmpty() const
{
    return m_stack->currentWidget() == m_label;
}

void EmptyResultCover::followModel(QAbstractItemModel *model)
{
    // Drops every connection from the earlier model to this cover.
    if (m_model)
        m_model->disconnect(this);
    m_model = model;
    if (!model)
        return;
    connect(model, &QAbstractItemModel::modelReset, this, &EmptyResultCover::refreshFromModel);
    connect(model, &QAbstractItemModel::rowsInserted, this, &EmptyResultCover::refreshFromModel);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &EmptyResultCover::refreshFromModel);
    connect(model, &QAbstractItemModel::layoutChanged, this, &EmptyResultCover::refreshFromModel);
    refreshFromModel();
}

void EmptyResultCover::refreshFromModel()
{
    if (m_model)
        showForRowCount(m_model->rowCount());
}
