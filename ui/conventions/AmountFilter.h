#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;

// The key filter of amount fields. The field always holds "#,##0" text, a comma and two
// decimals; the caret decides what a digit does:
// - in the whole part (or at the start) the digit is appended to the whole part and the
//   caret goes before the comma; without a thousands point the decimals start again at "00";
// - in the decimals it overwrites the digit after the caret and the caret moves right;
//   after the last decimal it is ignored.
// The comma puts the caret before the decimals; Backspace and Delete empty the field;
// Enter runs the field's Enter action when it has one and is swallowed either way; every
// other typed character is swallowed. Caret keys, Tab, Esc, copy and select-all pass through.
class AmountFilter : public QObject {
    Q_OBJECT
public:
    // Amount columns are DECIMAL(12,2): a digit that would make the whole part longer is ignored.
    static constexpr int MaxWholeDigits = 10;

    struct Edit {
        QString text;
        int caret = 0;
    };

    // Installs the filter on the field (it belongs to the field and dies with it).
    static AmountFilter *attach(QLineEdit *edit, std::function<void()> enterAction = {});

    // What typing digit d (an ASCII digit) at caret position does to text; nullopt leaves
    // the field as it is.
    static std::optional<Edit> typeDigit(const QString &text, int caret, QChar digit);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AmountFilter(QLineEdit *edit, std::function<void()> enterAction);
    void replaceText(const QString &text, int caret);

    QLineEdit *m_edit;
    std::function<void()> m_enterAction;
};
