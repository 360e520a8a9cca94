#include "ui/conventions/ListGrid.h"

#include "ui/conventions/CellStyle.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/SheetExport.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>

#include <algorithm>
#include <QTableView>

namespace {

// Screens hang their row actions on a click or a double-click; Enter stands for either.
// No grid of ours handles both, so the one it does handle runs once.
class EnterChoosesRow : public QObject {
public:
    explicit EnterChoosesRow(QTableView *grid) : QObject(grid), m_grid(grid) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched != m_grid || event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->modifiers() & ~Qt::KeypadModifier)
            return false;
        const QModelIndex current = m_grid->currentIndex();
        if (!current.isValid())
            return false;
        if (!key->isAutoRepeat()) {
            Q_EMIT m_grid->clicked(current);
            Q_EMIT m_grid->doubleClicked(current);
        }
        return true;
    }

private:
    QTableView *m_grid;
};

} // namespace

QTableView *rowGrid(QWidget *parent, const char *name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setTabKeyNavigation(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
    grid->installEventFilter(new EnterChoosesRow(grid));
    return grid;
}

QTableView *listGrid(QWidget *parent, const char *name)
{
    QTableView *grid = rowGrid(parent, name);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    grid->setItemDelegate(new TextCellDelegate(grid));
    // Tab leaves the list for the next control; the arrows move within it.
    grid->setTabKeyNavigation(false);
    return grid;
}

void popupOver(QTableView *grid, QMenu *menu, const QPoint &at)
{
    const QModelIndex index = grid->indexAt(at);
    if (index.isValid())
        grid->setCurrentIndex(index);
    withSheetExport(grid, menu)->popup(grid->viewport()->mapToGlobal(at));
}

namespace {

// Digits only, at most `max` (more pasted are cut, as a length limit would). The blanks around
// a pasted number (" 12345678901" copied from a document) are dropped; a blank inside it or
// any other character is refused.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(int max, QObject *parent) : QValidator(parent), m_max(max) {}
    State validate(QString &input, int &pos) const override
    {
        qsizetype lead = 0;
        while (lead < input.size() && input.at(lead).isSpace())
            ++lead;
        const QString digits = input.trimmed();
        for (const QChar c : digits)
            if (c < u'0' || c > u'9')
                return Invalid;
        input = digits.left(m_max);
        pos = int(std::clamp<qsizetype>(pos - lead, 0, input.size()));
        return Acceptable;
    }

private:
    int m_max;
};

} // namespace

QLineEdit *digitsField(QWidget *parent, const char *name, int maxLength)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setValidator(new DigitsValidator(maxLength, edit));
    // Not setMaxLength: it would cut a pasted number before its blanks are dropped.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, maxLength] {
        refuseVisibly(edit, QStringLiteral("Bu alana yalnızca rakam yazılır, en çok %1 tane.").arg(maxLength));
    });
    return edit;
}
