#pragma once
// Where the finder keeps what it remembers between runs (the search, its
// order and columns, the window's size and place, the folder of the last
// file): the user's config folder, norvessa/norvessa-finder.conf, as plain
// keys and texts (form/姓氏=林, widths/name=90, window/width=1180) that each
// reader checks before it takes one.
//
// The file is read here alone, through user_files (a regular file of the
// user's own, of at most 1 MiB), and never by QSettings, which decodes every
// typed value as it loads: an older finder kept its search, header and
// geometry as such values (form=@Variant(...)), and a search nested 40,000
// deep overflows the stack. That format is read here as far as its few keys
// go, and no deeper, to be written anew.

#include <QMap>
#include <QString>
#include <QStringList>

namespace finder_settings {

// Each key ("form/姓氏") to its text.
using Values = QMap<QString, QString>;

struct Kept {
    Values values;         // empty where the file was not read
    QString trouble;       // what the user is told of the file, once; nothing where all is well
    bool writable = true;  // false where it or its folder is another user's, or it is no file: left as it is
    bool older = false;    // in the older format, to be written anew
};

// ~/.config/norvessa/norvessa-finder.conf
QString Path();
Kept Read();
// Puts these values in place of those of their groups (a key's part before
// its "/"), the other groups' kept as the file has them. Nothing is written
// where the file is not the finder's to write.
void Write(const QStringList &groups, const Values &values);

}  // namespace finder_settings
