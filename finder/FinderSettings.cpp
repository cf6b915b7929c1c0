#include "FinderSettings.h"

#include <QDataStream>
#include <QRect>
#include <QStandardPaths>
#include <QStringDecoder>
#include <optional>

#include "UserFileText.h"
#include "UserFiles.h"

namespace finder_settings {
namespace {

namespace user_files = analysis::user_files;
using user_files::Refusal;

// Far above what the finder writes, a few kilobytes: a larger file is none of its settings.
constexpr std::size_t kLargest = std::size_t{1} << 20;
// More than the form has controls, or the results columns.
constexpr quint32 kMostKeys = 200;

int HexDigit(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// A key as QSettings writes it in a line: "/" as "\", a character that would
// end the key or the line as %XX or %UXXXX.
QString EscapedKey(const QString &key) {
    QString escaped;
    for (const QChar c : key) {
        const char16_t u = c.unicode();
        if (u == '/')
            escaped += u'\\';
        else if (u <= ' ' || u == 0x7f || QStringView(u"%=[]\\;#\"").contains(c))
            escaped += u > 0xff ? QString("%U%1").arg(uint(u), 4, 16, QChar('0'))
                            : QString("%%1").arg(uint(u), 2, 16, QChar('0'));
        else
            escaped += c;
    }
    return escaped;
}

QString UnescapedKey(QStringView key) {
    QString result;
    for (qsizetype i = 0; i < key.size(); ++i) {
        const qsizetype digits = key[i] != u'%' ? 0 : i + 1 < key.size() && key[i + 1] == u'U' ? 4 : 2;
        const qsizetype from = digits == 4 ? i + 2 : i + 1;
        bool ok = digits > 0 && from + digits <= key.size();
        const uint code = ok ? key.mid(from, digits).toUInt(&ok, 16) : 0;
        if (ok) {
            result += QChar(char16_t(code));
            i = from + digits - 1;
        } else {
            result += key[i] == u'\\' ? QChar(u'/') : key[i];
        }
    }
    return result;
}

// A text as QSettings writes a value: "@" doubled at its start, a backslash
// before a quote or a backslash, a control character as \x and its code (a
// hex digit after it escaped too, for the code reads on as far as the digits
// go), and quoted where it holds ; , = or a space at either end.
QString Escaped(const QString &text) {
    QString escaped = text.startsWith('@') ? "@" : "";
    bool digitEscaped = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (digitEscaped && HexDigit(c) >= 0) {
            escaped += QString("\\x%1").arg(uint(u), 0, 16);
            continue;
        }
        digitEscaped = u < ' ' || u == 0x7f;
        if (digitEscaped) {
            escaped += QString("\\x%1").arg(uint(u), 0, 16);
            continue;
        }
        if (u == '\\' || u == '"') escaped += u'\\';
        escaped += c;
    }
    const bool quoted = text.contains(';') || text.contains(',') || text.contains('=') || text.startsWith(' ') ||
                        text.endsWith(' ');
    return quoted ? '"' + escaped + '"' : escaped;
}

// A value as QSettings writes it, the line's spaces around it trimmed; nothing
// where it cannot be read (a quote left open, as in a file cut short).
std::optional<QString> Unescaped(QStringView text) {
    QString value;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'"') {
            quoted = !quoted;
            continue;
        }
        if (text[i] != u'\\') {
            value += text[i];
            continue;
        }
        if (++i == text.size()) return std::nullopt;
        const char16_t escape = text[i].unicode();
        if (const qsizetype at = QStringView(u"abfnrtv").indexOf(QChar(escape)); at >= 0) {
            value += QChar(u"\a\b\f\n\r\t\v"[at]);
        } else if (escape == '"' || escape == '\'' || escape == '\\' || escape == '?') {
            value += QChar(escape);
        } else if (escape == 'x' || (escape >= '0' && escape <= '7')) {
            const int base = escape == 'x' ? 16 : 8;
            qsizetype at = escape == 'x' ? i + 1 : i;
            uint code = 0;
            for (int digit = 0; at < text.size() && (digit = HexDigit(text[at])) >= 0 && digit < base; ++at) {
                code = code * base + digit;
                if (code > 0xffff) return std::nullopt;
            }
            if (at == i + 1 && base == 16) return std::nullopt;  // \x without a digit
            value += QChar(char16_t(code));
            i = at - 1;
        } else {
            return std::nullopt;
        }
    }
    if (quoted) return std::nullopt;
    return value;
}

// The bytes of an older finder's typed value, "@Variant(...)" or "@ByteArray(...)".
std::optional<QByteArray> TypedBytes(const QString &value, QLatin1StringView type) {
    if (!value.startsWith(type) || !value.endsWith(')')) return std::nullopt;
    const QString bytes = value.mid(type.size(), value.size() - type.size() - 1);
    for (const QChar c : bytes)
        if (c.unicode() > 0xff) return std::nullopt;
    return bytes.toLatin1();
}

// The search as an older finder kept it: a QVariantMap of the form's plain
// values, in QDataStream's Qt 4.0 form as QSettings writes a QVariant. Read
// flat: a map inside it, or any other kind of value, is none it wrote.
bool ReadOlderForm(const QString &value, Values &values) {
    enum : quint32 { kBool = 1, kInt = 2, kMap = 8, kString = 10 };
    const std::optional<QByteArray> bytes = TypedBytes(value, QLatin1StringView("@Variant("));
    if (!bytes) return false;
    QDataStream in(*bytes);
    in.setVersion(QDataStream::Qt_4_0);
    quint32 kind = 0, count = 0;
    in >> kind >> count;
    if (kind != kMap || count > kMostKeys) return false;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString name, text;
        in >> name >> kind;
        if (kind == kBool) {
            bool on = false;
            in >> on;
            text = on ? "true" : "false";
        } else if (kind == kInt) {
            qint32 number = 0;
            in >> number;
            text = QString::number(number);
        } else if (kind == kString) {
            in >> text;
        } else {
            return false;
        }
        values["form/" + name] = text;
    }
    return in.status() == QDataStream::Ok;
}

// The results' header as an older finder kept it, QHeaderView's saved state
// beside the keys of its columns: read as far as the sort and each section's
// size, each count in it held to the columns (a damaged count made the header
// allocate gigabytes as it restored the state).
bool ReadOlderHeader(const QString &value, const QString &columnList, Values &values) {
    const std::optional<QByteArray> bytes = TypedBytes(value, QLatin1StringView("@ByteArray("));
    if (!bytes) return false;
    QStringList columns = columnList.split(',');
    for (QString &column : columns) column = column.trimmed();
    QDataStream in(*bytes);
    in.setVersion(QDataStream::Qt_5_0);
    qint32 marker = 0, version = 0, orientation = 0, order = 0, sorted = 0;
    bool sortShown = false;
    in >> marker >> version >> orientation >> order >> sorted >> sortShown;
    if (marker != 0xff || version != 0) return false;
    const auto count = [&in, &columns] {
        quint32 n = 0;
        in >> n;
        return n <= static_cast<quint32>(columns.size()) ? std::optional<int>(static_cast<int>(n)) : std::nullopt;
    };
    const auto skip = [&in](int length) { return in.skipRawData(length) == length; };
    // The sections' visual places, then each place's section (none where none was moved).
    std::optional<int> n = count();
    if (!n || !skip(*n * 4) || !(n = count())) return false;
    QList<qint32> logical(*n);
    for (qint32 &section : logical) in >> section;
    // The hidden sections, their bits and their sizes; the length, the count, five
    // flags and six sizes and modes; then each section's size, count and mode.
    if (!(n = count()) || !skip((*n + 7) / 8) || !(n = count()) || !skip(*n * 8) || !skip(8 + 5 + 6 * 4)) return false;
    if (!(n = count()) || *n != columns.size()) return false;
    Values read;
    for (int place = 0; place < *n; ++place) {
        qint32 size = 0, sections = 0, mode = 0;
        in >> size >> sections >> mode;
        const int section = logical.isEmpty() ? place : logical.value(place, -1);
        if (section < 0 || section >= columns.size()) return false;
        read["widths/" + columns[section]] = QString::number(size);
    }
    if (in.status() != QDataStream::Ok) return false;
    if (sortShown && sorted >= 0 && sorted < columns.size()) {
        read["results/sort"] = columns[sorted];
        read["results/order"] = order == Qt::DescendingOrder ? "descending" : "ascending";
    }
    values.insert(read);
    return true;
}

// The window as an older finder kept it, QWidget's saved geometry: its size
// and place when it is not maximized, and whether it is.
bool ReadOlderGeometry(const QString &value, Values &values) {
    const std::optional<QByteArray> bytes = TypedBytes(value, QLatin1StringView("@ByteArray("));
    if (!bytes) return false;
    QDataStream in(*bytes);
    in.setVersion(QDataStream::Qt_4_0);
    quint32 magic = 0;
    quint16 major = 0, minor = 0;
    QRect frame, normal;
    qint32 screen = 0;
    quint8 maximized = 0;
    in >> magic >> major >> minor >> frame >> normal >> screen >> maximized;
    if (in.status() != QDataStream::Ok || magic != 0x1D9D0CB || major < 1 || major > 3) return false;
    const QPoint place = maximized ? normal.topLeft() : frame.topLeft();
    values["window/width"] = QString::number(normal.width());
    values["window/height"] = QString::number(normal.height());
    values["window/x"] = QString::number(place.x());
    values["window/y"] = QString::number(place.y());
    values["window/maximized"] = maximized ? "true" : "false";
    return true;
}

// The keys whose typed values an older finder wrote.
bool IsOlderKey(const QString &key) { return key == "form" || key == "results/header" || key == "window/geometry"; }

// The file's lines, each "key=value" under the "[group]" before it; a line
// that is neither (cut short) is passed over. What an older finder kept as
// typed values is read into plain ones; false where one of them cannot be.
bool ReadText(const QString &text, Kept &kept) {
    QString group;
    bool inGroup = true;
    Values typed;
    for (QStringView line : QStringView(text).split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#')) continue;
        if (line.startsWith(u'[')) {
            inGroup = line.endsWith(u']');
            group = inGroup ? UnescapedKey(line.mid(1, line.size() - 2)) : QString();
            if (group == "General") group.clear();
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inGroup || equals <= 0) continue;
        const QString name = UnescapedKey(line.left(equals).trimmed());
        const QString key = group.isEmpty() ? name : group + '/' + name;
        const std::optional<QString> value = Unescaped(line.mid(equals + 1).trimmed());
        if (!value) {
            if (IsOlderKey(key)) return false;
            continue;
        }
        if (value->startsWith("@@"))
            kept.values[key] = value->mid(1);
        else if (value->startsWith('@'))
            typed[key] = *value;  // a typed value: only an older finder's own are read, below
        else
            kept.values[key] = *value;
    }
    kept.older = kept.values.contains("results/columns");
    const QString columns = kept.values.take("results/columns");
    for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
        if (!IsOlderKey(it.key())) continue;
        kept.older = true;
        const bool read = it.key() == "form"             ? ReadOlderForm(it.value(), kept.values)
                          : it.key() == "window/geometry" ? ReadOlderGeometry(it.value(), kept.values)
                          : columns.isEmpty() || ReadOlderHeader(it.value(), columns, kept.values);
        if (!read) return false;
    }
    return true;
}

}  // namespace

QString Path() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/norvessa/norvessa-finder.conf";
}

Kept Read() {
    const QString path = Path();
    const std::filesystem::path file = PathOf(path);
    Kept kept;
    const user_files::ReadResult read = user_files::ReadOwn(file, kLargest);
    // A file the user may not read is left as it is, as another user's is.
    const Refusal place = user_files::MayWrite(file);
    kept.writable = place == Refusal::None && read.refusal != Refusal::Unreadable;
    // A link to nothing is no settings yet: the first write puts a file in its place.
    QString why = read.refusal == Refusal::DanglingLink
                      ? QString()
                      : WhyRefused(read.refusal, read.error, path, "它大於 1 MiB，不是選名視窗的設定");
    if (read.text) {
        const QByteArray bytes = QByteArray::fromStdString(*read.text);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(bytes);
        if (utf8.hasError() || bytes.contains('\0'))
            why = "它不是文字檔";
        else if (!ReadText(text, kept))
            why = "舊版儲存的設定已損壞";
    }
    if (!why.isEmpty()) {
        kept.values.clear();
        kept.older = false;
        kept.trouble = QString("無法讀取設定檔 %1：%2。這次以初次執行的設定開啟，%3")
                           .arg(path, why, kept.writable ? "之後的設定會存成新的設定檔。" : "它保持原樣，這次的設定不會保存。");
    } else if (!kept.writable) {
        kept.trouble = QString(place == Refusal::OthersFile ? "設定檔 %1 是別人的（或指向別人的檔案）：不寫入它，這次的設定不會保存。"
                                                            : "設定檔 %1 所在的資料夾是別人的：不在其中寫入，這次的設定不會保存。")
                           .arg(path);
    }
    return kept;
}

void Write(const QStringList &groups, const Values &values) {
    Kept kept = Read();
    if (!kept.writable) return;
    kept.values.removeIf([&groups](const Values::iterator &it) { return groups.contains(it.key().section('/', 0, 0)); });
    kept.values.insert(values);
    QMap<QString, QString> lines;  // each group's
    for (auto it = kept.values.cbegin(); it != kept.values.cend(); ++it) {
        const qsizetype slash = it.key().indexOf('/');
        lines[slash < 0 ? "General" : it.key().left(slash)] += EscapedKey(it.key().mid(slash + 1)) + '=' + Escaped(it.value()) + '\n';
    }
    QString text;
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        text += (text.isEmpty() ? "[" : "\n[") + EscapedKey(it.key()) + "]\n" + it.value();
    user_files::WriteWhole(PathOf(Path()), text.toUtf8().toStdString());
}

}  // namespace finder_settings
