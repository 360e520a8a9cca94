// Prints the key a password read from standard input turns into under a salt and a cost,
// as the program derives it before signing in; scripts/run checks with it whether the demo
// password it printed still opens the demo account.
//   pelkoran-password-key SALT_HEX OPS MEMORY_BYTES < password
#include "db/PasswordKey.h"

#include <QTextStream>

int main(int argc, char **argv)
{
    if (argc != 4) {
        QTextStream(stderr) << "kullanım: pelkoran-password-key TUZ OPS BELLEK < şifre\n";
        return 2;
    }
    QTextStream in(stdin);
    const QString password = in.readAll();
    const QString key = PasswordKey::derive(password, QString::fromLatin1(argv[1]),
                                            {QByteArray(argv[2]).toInt(), QByteArray(argv[3]).toInt()});
    if (key.isEmpty())
        return 1;
    QTextStream(stdout) << key << '\n';
    return 0;
}
