#include "ui/conventions/ListGrid.h"

#include "ui/conventions/CellStyle.h"
#include "ui/conventions/SheetExport.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QToolTip>
#include <QValidator>
#include <QApplication>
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

// Digits only, at most `max`; the spaces a pasted number carries (" 12345678901",
// "123 456 78 90") are dropped, anything else is refused.
class DigitsValidator : public QValidator {
public:
    DigitsValidator(int max, QObject *parent) : QValidator(parent), m_max(max) {}
    State validate(QString &input, int &pos) const override
    {
        QString digits;
        int caret = pos;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input.at(i);
            if (c.isSpace()) {
                if (i < pos)
                    --caret;
                continue;
            }
            if (c < u'0' || c > u'9')
                return Invalid;
            digits += c;
        }
        if (digits.size() > m_max)
            return Invalid;
        input = digits;
        pos = caret;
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
    // Not setMaxLength: it would cut a pasted number before its spaces are dropped.
    QObject::connect(edit, &QLineEdit::inputRejected, edit, [edit, maxLength] {
        QApplication::beep();
        const QString why = QStringLiteral("Bu alana yalnızca rakam yazılır, en çok %1 tane.").arg(maxLength);
        edit->setProperty("refusal", why);
        QToolTip::showText(edit->mapToGlobal(QPoint(0, edit->height())), why, edit);
    });
    return edit;
}
