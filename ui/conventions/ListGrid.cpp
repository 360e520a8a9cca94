#include "ui/conventions/ListGrid.h"

#include "ui/conventions/CellStyle.h"
#include "ui/conventions/KeyConventions.h"
#include "ui/conventions/SheetExport.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QValidator>

#include <algorithm>
#include <QTableView>

QTableView *rowGrid(QWidget *parent, const char *name)
{
    auto *grid = new QTableView(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setTabKeyNavigation(false);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->hide();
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
