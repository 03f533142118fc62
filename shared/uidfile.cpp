// The UID file beside the data files: who each record is in other calendars (its event's UID and
// RECURRENCE-ID, and the state a sync keeps per event), carried along with every change of it.
#include "uidfile.h"

#include "datetimeline.h"
#include "errors.h"
#include "programfolder.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>

namespace Core {

namespace {

// The first line names the format; every later line is one entry, as a JSON object. Only the
// fields below are this program's: any other field of an entry belongs to the sync.
const QString FormatKey = QStringLiteral("planwacht-uid");
// Only written: a line is known as the header by its key, whatever value stands there.
constexpr int FormatVersion = 1;
const QString ListKey = QStringLiteral("list");
const QString RecordKey = QStringLiteral("record");
const QString PlaceKey = QStringLiteral("place");
const QString UidKey = QStringLiteral("uid");
const QString RecurrenceIdKey = QStringLiteral("recurrence-id");
const QString RemovedKey = QStringLiteral("removed");
// A line of the sync's state of a calendar as a whole: the calendar's key, then the state's own
// fields.
const QString CalendarStateKey = QStringLiteral("sync-calendar");

// Indexed by the number of a UidList, so the order here must be that of the enum; listNamed()
// turns an index back into a list.
const QString ListNames[] = {QStringLiteral("afspraken"), QStringLiteral("herhaald"),
                             QStringLiteral("verjaardagen")};

std::optional<UidList> listNamed(const QString &name)
{
    for (int i = 0; i < 3; ++i) {
        if (ListNames[i] == name)
            return UidList(i);
    }
    return std::nullopt;
}

const QString &nameOf(UidList list)
{
    return ListNames[int(list)];
}

// A record's lines without its flag: what names it whatever its flag says.
QStringList identityOf(const QStringList &recordLines, RecordLayout layout)
{
    // A layout with a negative flag has none, and a record cut off before its flag has none yet:
    // both keep their lines as they are.
    QStringList identity = recordLines;
    if (layout.flag >= 0 && layout.flag < identity.size())
        identity.removeAt(layout.flag);
    return identity;
}

QStringList identityAt(const QStringList &lines, RecordLayout layout, int record)
{
    return identityOf(recordLines(lines, layout, record), layout);
}

// The place of record `record` among the records before it that are the same one.
int placeOf(const QStringList &lines, RecordLayout layout, int record)
{
    // Equal records are told apart by this number alone: of three the same, the first has place 0
    // and the last place 2. It compares with each record before it, which is why UidCarrier asks a
    // RecordIndex when it has one.
    const QStringList mine = recordLines(lines, layout, record);
    int place = 0;
    for (int i = 0; i < record; ++i) {
        if (sameIdentity(recordLines(lines, layout, i), mine, layout))
            ++place;
    }
    return place;
}

// JSON text with every character outside printable ASCII escaped: the file is then the same in
// any code page, and the tracked file reads and writes it as the data files.
void appendJsonString(QString &out, const QString &text)
{
    out += u'"';
    // `run` marks the first character not yet copied, so that plain stretches go out in one piece
    // and only the characters that need an escape are handled singly.
    const QChar *run = text.constData();
    const QChar *const end = run + text.size();
    for (const QChar *c = run; c != end; ++c) {
        const char16_t u = c->unicode();
        if (u >= 0x20 && u <= 0x7E && u != u'"' && u != u'\\')
            continue;
        out += QStringView(run, c);
        if (u == u'"' || u == u'\\') {
            out += u'\\';
            out += *c;
        } else {
            static const char hex[] = "0123456789abcdef";
            const char16_t escaped[] = {u'\\',
                                        u'u',
                                        char16_t(hex[u >> 12]),
                                        char16_t(hex[(u >> 8) & 15]),
                                        char16_t(hex[(u >> 4) & 15]),
                                        char16_t(hex[u & 15])};
            out += QStringView(escaped, 6);
        }
        run = c + 1;
    }
    out += QStringView(run, end);
    out += u'"';
}

QString asciiJson(const QByteArray &utf8)
{
    QString out;
    const QString text = QString::fromUtf8(utf8);
    out.reserve(text.size());
    // Outside printable ASCII only inside strings: escaping it there keeps the JSON the same.
    for (const QChar c : text) {
        // Control characters need no care here, because QJsonDocument has escaped them already.
        if (c.unicode() > 0x7E)
            out += QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

// Composes the line by hand in a fixed order: the list, the record with its place (or the mark of
// removal), the UID, the RECURRENCE-ID, then the sync's fields. LineReader takes no white space
// between them, so a space added here would send each line to the slower general reader.
QString entryLine(const UidEntry &entry)
{
    static const QString list = u"{\"" + ListKey + u"\":";
    static const QString removed = u",\"" + RemovedKey + u"\":true";
    static const QString record = u",\"" + RecordKey + u"\":[";
    static const QString place = u",\"" + PlaceKey + u"\":";
    static const QString uid = u",\"" + UidKey + u"\":";
    static const QString recurrenceId = u",\"" + RecurrenceIdKey + u"\":";
    QString line;
    line.reserve(192);
    line += list;
    appendJsonString(line, nameOf(entry.list));
    // A removed entry has no record to point at: its UID and sync state are what is left to keep.
    if (entry.removed) {
        line += removed;
    } else {
        line += record;
        for (qsizetype i = 0; i < entry.record.size(); ++i) {
            if (i > 0)
                line += u',';
            appendJsonString(line, entry.record.at(i));
        }
        line += u']';
        // Place 0 is left out, and LineFields starts at 0, so the line reads back the same.
        if (entry.place > 0) {
            line += place;
            line += QString::number(entry.place);
        }
    }
    line += uid;
    appendJsonString(line, entry.calendar.uid);
    if (!entry.calendar.recurrenceId.isEmpty()) {
        line += recurrenceId;
        appendJsonString(line, entry.calendar.recurrenceId);
    }
    if (entry.hasSyncState()) {
        // The sync's fields as it wrote them, after ours.
        const QString more =
            asciiJson(QJsonDocument(entry.syncState).toJson(QJsonDocument::Compact));
        // The state's own opening brace is dropped and its closing one ends the line: {"a":1} is
        // added as ,"a":1}. An empty state would leave a comma before the brace, which is no JSON,
        // hence the test above.
        line += u',';
        line += QStringView(more).sliced(1);
    } else {
        line += u'}';
    }
    return line;
}

// An entry's line as read: this program's fields, and all others as they are.
struct LineFields
{
    bool header = false;
    // entryOf() refuses such a line, and the table then keeps its text untouched instead of
    // dropping it.
    bool wrong = false; // a field of this program holds a value of another kind
    QString list;
    QString uid;
    QString recurrenceId;
    std::optional<QStringList> record;
    int place = 0;
    bool removed = false;
    // Becomes the entry's sync state, or the calendar's state on a line of that kind.
    QJsonObject more;

    // A field whose value is a text. The record, place and removed fields are never texts, so one
    // of those makes the line wrong.
    void setText(const QString &name, const QString &text)
    {
        if (name == ListKey)
            list = text;
        else if (name == UidKey)
            uid = text;
        else if (name == RecurrenceIdKey)
            recurrenceId = text;
        else if (name == RecordKey || name == PlaceKey || name == RemovedKey)
            wrong = true;
        else if (name != FormatKey)
            more.insert(name, text);
        header = header || name == FormatKey;
    }

    // Any other value. Both readers of a line end up here or in setText(), so that they agree on
    // which fields are ours and which belong to the sync.
    void set(const QString &name, const QJsonValue &value)
    {
        if (value.isString()) {
            setText(name, value.toString());
        } else if (name == RecordKey && value.isArray()) {
            record.emplace();
            for (const QJsonValue &line : value.toArray()) {
                // toString() gives an empty text for something that is no string; without this
                // mark the entry would name another record than the file does.
                wrong = wrong || !line.isString();
                record->append(line.toString());
            }
        } else if (name == PlaceKey && value.isDouble()) {
            // A number that is not whole, such as 1.5, becomes -1, and entryOf() refuses a place
            // below 0.
            place = value.toInt(-1);
        } else if (name == RemovedKey && value.isBool()) {
            removed = value.toBool();
        } else if (name == ListKey || name == UidKey || name == RecurrenceIdKey ||
                   name == RecordKey || name == PlaceKey || name == RemovedKey) {
            wrong = true;
        } else if (name == FormatKey) {
            header = true;
        } else {
            more.insert(name, value);
        }
    }
};

// A line read by hand when it holds only strings, string lists, whole numbers and true or
// false, as this program writes it: a file of ten thousand entries is read at every export, and
// the general JSON reader would take most of that time.
class LineReader
{
public:
    // Only points into the text: the line must outlive the reader.
    explicit LineReader(QStringView line)
        : m_at(line.begin())
        , m_end(line.end())
    {}

    // Nothing means no more than "not in the plain form": lineFields() then gives the line to the
    // general reader, so giving up early loses nothing.
    std::optional<LineFields> fields()
    {
        LineFields fields;
        if (!take(u'{'))
            return std::nullopt;
        if (take(u'}'))
            return atEnd() ? std::optional(fields) : std::nullopt;
        do {
            QString name;
            if (!string(name) || !take(u':'))
                return std::nullopt;
            // Texts and the record straight into their places: JSON values cost the most.
            if (m_at != m_end && m_at->unicode() == u'"') {
                QString text;
                if (!string(text))
                    return std::nullopt;
                fields.setText(name, text);
                // In a do loop `continue` goes to the condition, so the comma after this field is
                // still taken and the next field read.
                continue;
            }
            if (name == RecordKey && m_at != m_end && m_at->unicode() == u'[') {
                ++m_at;
                QStringList lines;
                if (!take(u']')) {
                    do {
                        // string() adds to what its argument holds, so each line starts from an
                        // empty one.
                        lines.append(QString());
                        if (!string(lines.back()))
                            return std::nullopt;
                    } while (take(u','));
                    if (!take(u']'))
                        return std::nullopt;
                }
                fields.record = std::move(lines);
                continue;
            }
            const auto value = this->value();
            if (!value)
                return std::nullopt;
            fields.set(name, *value);
        } while (take(u','));
        // Text after the closing brace makes the line one for the general reader too.
        if (!take(u'}') || !atEnd())
            return std::nullopt;
        return fields;
    }

private:
    bool atEnd() const { return m_at == m_end; }
    // Steps over `c` only when it is next; otherwise the position stays, so a call serves as a
    // test as well.
    bool take(char16_t c)
    {
        if (m_at == m_end || m_at->unicode() != c)
            return false;
        ++m_at;
        return true;
    }

    // Reads a quoted text and adds it to `out`. After a failure `out` may hold a part of it and
    // the position has moved on, so the caller has to give up the whole line.
    bool string(QString &out)
    {
        if (!take(u'"'))
            return false;
        const QChar *run = m_at;
        while (m_at != m_end) {
            const char16_t c = m_at->unicode();
            if (c == u'"') {
                out += QStringView(run, m_at);
                ++m_at;
                return true;
            }
            if (c < 0x20)
                return false;
            if (c != u'\\') {
                ++m_at;
                continue;
            }
            out += QStringView(run, m_at);
            if (++m_at == m_end)
                return false;
            const char16_t e = (m_at++)->unicode();
            // The two texts run side by side: the letter n is at index 5 in the first, and index 5
            // of the second is the line feed it stands for.
            static const QString simple = QStringLiteral("\"\\/bfnrt");
            static const QString meant = QStringLiteral("\"\\/\b\f\n\r\t");
            if (const qsizetype i = simple.indexOf(QChar(e)); i >= 0) {
                out += meant.at(i);
            } else if (e == u'u' && m_end - m_at >= 4) {
                bool ok = false;
                const int code = QStringView(m_at, 4).toInt(&ok, 16);
                if (!ok)
                    return false;
                // Each escape gives one UTF-16 unit, so the two halves of a character outside the
                // basic plane join up again by being added in turn.
                out += QChar(char16_t(code));
                m_at += 4;
            } else {
                return false;
            }
            // The next plain stretch starts after the escape, which has been added already.
            run = m_at;
        }
        return false;
    }

    // Lists hold only strings here. A nested list, an object, null or a negative number gives
    // nothing, and with it the whole line goes to the general reader.
    std::optional<QJsonValue> value()
    {
        if (m_at == m_end)
            return std::nullopt;
        const char16_t c = m_at->unicode();
        if (c == u'"') {
            QString text;
            return string(text) ? std::optional<QJsonValue>(text) : std::nullopt;
        }
        if (c == u'[') {
            ++m_at;
            QJsonArray array;
            if (take(u']'))
                return array;
            do {
                QString text;
                if (!string(text))
                    return std::nullopt;
                array.append(text);
            } while (take(u','));
            return take(u']') ? std::optional<QJsonValue>(array) : std::nullopt;
        }
        for (const auto &[word, meaning] :
             {std::pair{QStringView(u"true"), true}, std::pair{QStringView(u"false"), false}}) {
            if (m_end - m_at >= word.size() && QStringView(m_at, word.size()) == word) {
                m_at += word.size();
                return QJsonValue(meaning);
            }
        }
        const QChar *start = m_at;
        while (m_at != m_end && m_at->isDigit())
            ++m_at;
        // Nine digits fit an int (999999999), ten may not. Of a number such as 1.5 only the 1 is
        // taken; the point then fails the test for a comma or brace in fields().
        if (m_at == start || m_at - start > 9)
            return std::nullopt;
        return QJsonValue(QStringView(start, m_at).toInt());
    }

    const QChar *m_at;
    const QChar *m_end;
};

std::optional<LineFields> lineFields(const QString &line)
{
    if (auto fields = LineReader(line).fields())
        return fields;
    // Slower, but it takes any JSON: a line edited by hand with spaces in it, or a sync state with
    // nested objects. A line that is no JSON object gives nothing.
    const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8());
    if (!document.isObject())
        return std::nullopt;
    LineFields fields;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it)
        fields.set(it.key(), it.value());
    return fields;
}

// An entry needs a known list and a UID, and unless it is removed also a record of at least one
// line and a place of 0 or more. Nothing otherwise, and fromLines() then keeps the line as text.
std::optional<UidEntry> entryOf(const LineFields &fields)
{
    const auto list = listNamed(fields.list);
    if (fields.wrong || !list || fields.uid.isEmpty())
        return std::nullopt;
    UidEntry entry;
    entry.list = *list;
    entry.calendar = {fields.uid, fields.recurrenceId};
    entry.removed = fields.removed;
    if (!entry.removed) {
        if (!fields.record || fields.record->isEmpty() || fields.place < 0)
            return std::nullopt;
        entry.record = *fields.record;
        entry.place = fields.place;
    }
    entry.syncState = fields.more;
    return entry;
}

// What the UID made from a record's fields is made of, per list: the fields that say what the
// record is (its alarm time and flag are left out).
struct FieldsRule
{
    // Opens the UID, so that records of two kinds with the same field texts still differ.
    QString kind;
    QList<int> fields;
    int alarmTijd; // -1: the kind has none
};

const FieldsRule &fieldsRule(UidList list)
{
    // In the order of UidList. Another choice or order of fields gives every record without an
    // entry another UID, and a calendar that knew the old one would see a different event.
    static const FieldsRule rules[] = {
        {QStringLiteral("afspraak"),
         {AfspraakRecord::Datum, AfspraakRecord::Tijd, AfspraakRecord::Beschrijving},
         AfspraakRecord::AlarmTijd},
        {QStringLiteral("herhaald"),
         {HerhRecord::Tijd, HerhRecord::Soort, HerhRecord::Beschrijving},
         HerhRecord::AlarmTijd},
        {QStringLiteral("verjaardag"), {VerjaardagRecord::DagMaand, VerjaardagRecord::Naam}, -1},
    };
    return rules[int(list)];
}

} // namespace

// Only the file's name counts, not its folder; a file that is none of the three gives nothing.
std::optional<UidList> uidListOf(const QString &dataFilePath)
{
    const QString name = QFileInfo(dataFilePath).fileName();
    if (name == DataFiles::Afspraken)
        return UidList::Afspraken;
    if (name == DataFiles::Herhaald)
        return UidList::Herhaald;
    if (name == DataFiles::Verjaardagen)
        return UidList::Verjaardagen;
    return std::nullopt;
}

RecordLayout layoutOf(UidList list)
{
    switch (list) {
    case UidList::Afspraken:
        return Layouts::Afspraken;
    case UidList::Herhaald:
        return Layouts::Herhaald;
    case UidList::Verjaardagen:
        break;
    }
    return Layouts::Verjaardagen;
}

// ---- the table ----

QString UidTable::key(UidList list, const QStringList &identity)
{
    // The list's digit, then each line after a line break: list 1 with the lines "09:00" and "X"
    // gives "1\n09:00\nX". The size is counted first so that the text is allocated once.
    // recordKey() must build exactly the same text, or find() misses the entry.
    qsizetype size = 1;
    for (const QString &line : identity)
        size += line.size() + 1;
    QString key;
    key.reserve(size);
    key += QChar(u'0' + int(list));
    for (const QString &line : identity) {
        key += u'\n';
        key += line;
    }
    return key;
}

bool UidTable::hasUid(const QString &uid) const
{
    // Counted at the first question and kept up to date by index() and unindex() from then on.
    // Removed entries count as well: their UIDs remain taken, so a new record cannot get one that
    // the sync still has to deal with.
    if (!m_uids) {
        m_uids.emplace();
        for (qsizetype i = 0; i < m_entries.size(); ++i) {
            if (!m_erased.at(i))
                ++(*m_uids)[m_entries.at(i).calendar.uid];
        }
    }
    return m_uids->contains(uid);
}

UidTable UidTable::fromLines(const QStringList &lines)
{
    UidTable table;
    table.m_entries.reserve(lines.size());
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        const auto fields = lineFields(line);
        if (fields && fields->header)
            continue;
        // A line without a list that names a calendar holds the state of that calendar as a whole.
        // The key is taken out, so that the state has only the sync's own fields, and toLines()
        // puts it back.
        if (fields && fields->list.isEmpty() && !fields->wrong &&
            fields->more.value(CalendarStateKey).isString()) {
            QJsonObject state = fields->more;
            const QString calendar = state.take(CalendarStateKey).toString();
            table.m_calendarStates.insert(calendar, state);
            continue;
        }
        const auto entry = fields ? entryOf(*fields) : std::nullopt;
        if (!entry) {
            // A line that cannot be read as an entry is not thrown away: toLines() writes it back
            // after the others.
            table.m_kept.append(line);
            continue;
        }
        // The text goes along, so an entry that nothing changes is written back character for
        // character.
        table.append(*entry, line);
    }
    return table;
}

// The entries, their erased marks and their texts grow in step, and a slot is not given up when
// its entry goes. The numbers that the index and the callers hold therefore stay valid. An empty
// `line` makes toLines() compose the text.
void UidTable::append(const UidEntry &entry, const QString &line)
{
    m_entries.append(entry);
    m_erased.append(false);
    m_lines.append(line);
    index(int(m_entries.size()) - 1);
}

QStringList UidTable::toLines() const
{
    QStringList lines;
    lines.reserve(m_entries.size() + m_kept.size() + 1);
    lines.append(u"{\"" + FormatKey + u"\":" + QString::number(FormatVersion) + u'}');
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_erased.at(i))
            continue;
        // An entry nothing changed is written as it was read or last written.
        if (m_lines.at(i).isEmpty())
            m_lines[i] = entryLine(m_entries.at(i));
        lines.append(m_lines.at(i));
    }
    for (auto it = m_calendarStates.cbegin(); it != m_calendarStates.cend(); ++it) {
        QString line = u"{\"" + CalendarStateKey + u"\":";
        appendJsonString(line, it.key());
        const QString more = asciiJson(QJsonDocument(*it).toJson(QJsonDocument::Compact));
        // An empty state is "{}", two characters long: then only the closing brace is needed,
        // without a comma.
        line += more.size() > 2 ? u',' + QStringView(more).sliced(1) : QStringLiteral("}");
        lines.append(line);
    }
    lines += m_kept;
    return lines;
}

QJsonObject UidTable::calendarState(const QString &calendar) const
{
    return m_calendarStates.value(calendar);
}

bool UidTable::hasCalendarState(const QString &calendar) const
{
    return m_calendarStates.contains(calendar);
}

void UidTable::setCalendarState(const QString &calendar, const QJsonObject &state)
{
    const auto it = m_calendarStates.constFind(calendar);
    // Nothing to do when an empty state is not there anyway, or when the same state is: the table
    // is then not marked as changed for nothing.
    if (state.isEmpty() ? it == m_calendarStates.cend()
                        : it != m_calendarStates.cend() && *it == state)
        return;
    if (state.isEmpty())
        m_calendarStates.remove(calendar);
    else
        m_calendarStates.insert(calendar, state);
    m_changed = true;
}

void UidTable::clearCalendarStates()
{
    if (m_calendarStates.isEmpty())
        return;
    m_calendarStates.clear();
    m_changed = true;
}

QList<UidEntry> UidTable::entries() const
{
    QList<UidEntry> list;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (!m_erased.at(i))
            list.append(m_entries.at(i));
    }
    return list;
}

// The key of a record straight from the file's lines, without building its list of lines first;
// for a whole record the same text as key() gives for its identity.
QString UidTable::recordKey(UidList list, const QStringList &lines, int record)
{
    const RecordLayout layout = layoutOf(list);
    const qsizetype first = layout.line(record, 0);
    // The last record of a file may be cut off; its key then has only the lines that are there.
    const qsizetype last = std::min<qsizetype>(first + layout.stride, lines.size());
    qsizetype size = 1;
    for (qsizetype k = first; k < last; ++k)
        size += lines.at(k).size() + 1;
    QString key;
    key.reserve(size);
    key += QChar(u'0' + int(list));
    for (qsizetype k = first; k < last; ++k) {
        // The flag is no part of an identity. A negative flag equals no line, so nothing is
        // skipped then.
        if (k - first != layout.flag) {
            key += u'\n';
            key += lines.at(k);
        }
    }
    return key;
}

// m_live counts the entries that have a record; those marked as removed are not among them.
bool UidTable::hasEntries(UidList list) const
{
    return m_live[int(list)] > 0;
}

const UidEntry *UidTable::find(UidList list, const QStringList &identity, int place) const
{
    return find(key(list, identity), place);
}

// The pointer is into m_entries and holds only until the table changes: take the entry's number,
// or a copy, before the next change.
const UidEntry *UidTable::find(const QString &key, int place) const
{
    const auto it = m_byRecord.constFind(key);
    if (it == m_byRecord.cend())
        return nullptr;
    for (int i : *it) {
        if (m_entries.at(i).place == place)
            return &m_entries.at(i);
    }
    return nullptr;
}

QSet<QString> UidTable::calendarKeys() const
{
    QSet<QString> keys;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const UidEntry &entry = m_entries.at(i);
        if (!m_erased.at(i) && !entry.removed)
            keys.insert(calendarKey(entry.calendar));
    }
    return keys;
}

// A removed entry has no record, so find() must not meet it and it does not count as live; its UID
// counts all the same.
void UidTable::index(int entry)
{
    const UidEntry &e = m_entries.at(entry);
    if (!e.removed) {
        m_byRecord[key(e.list, e.record)].append(entry);
        ++m_live[int(e.list)];
    }
    if (m_uids)
        ++(*m_uids)[e.calendar.uid];
}

// Works out the keys from the entry as it is now, so it must run before the record, the removed
// mark or the UID changes. Run afterwards, it would look under the new key and leave the old one
// behind.
void UidTable::unindex(int entry)
{
    const UidEntry &e = m_entries.at(entry);
    if (!e.removed) {
        auto it = m_byRecord.find(key(e.list, e.record));
        it->removeOne(entry);
        // No empty list of entries stays behind under a key.
        if (it->isEmpty())
            m_byRecord.erase(it);
        --m_live[int(e.list)];
    }
    if (m_uids && --(*m_uids)[e.calendar.uid] == 0)
        m_uids->remove(e.calendar.uid);
}

// Moves the places from `from` on by `by`, after a record of that identity came or went: with
// places 0, 1 and 2, a shift of 1 from place 1 gives 0, 2 and 3. The place is no part of the key,
// so the index stays right, but it is part of the text, which is cleared.
void UidTable::shift(const QString &key, int from, int by)
{
    const auto it = m_byRecord.constFind(key);
    if (it == m_byRecord.cend())
        return;
    for (int i : *it) {
        if (m_entries.at(i).place >= from) {
            m_entries[i].place += by;
            m_lines[i].clear();
            m_changed = true;
        }
    }
}

// Only marks the slot: taking it out would renumber the later entries, which the index knows by
// number.
void UidTable::erase(int entry)
{
    unindex(entry);
    m_erased[entry] = true;
    m_changed = true;
}

// Keeps the calendar identity and the sync state but lets go of the record. Unindexed while the
// record is still there, and indexed again afterwards for the UID alone.
void UidTable::setRemoved(int entry)
{
    unindex(entry);
    UidEntry &e = m_entries[entry];
    e.removed = true;
    e.record.clear();
    e.place = 0;
    m_lines[entry].clear();
    index(entry);
    m_changed = true;
}

int UidTable::add(UidList list, const QStringList &identity, int place,
                  const CalendarIdentity &calendar)
{
    // Room is made before the entry is added; the other way round, the new entry would be shifted
    // along with the rest.
    shift(key(list, identity), place, 1);
    UidEntry entry;
    entry.list = list;
    entry.record = identity;
    entry.place = place;
    entry.calendar = calendar;
    append(entry);
    m_changed = true;
    return int(m_entries.size()) - 1;
}

void UidTable::remove(UidList list, const QStringList &identity, int place, bool forget)
{
    const UidEntry *found = find(list, identity, place);
    if (found) {
        const int entry = int(found - m_entries.constData());
        // Nobody needs to hear of a record no other calendar has seen through the sync.
        if (found->hasSyncState() && !forget)
            setRemoved(entry);
        else
            erase(entry);
    }
    // Also when the record had no entry: the equal records after it move up one all the same. Of
    // places 0, 1 and 2, removing 1 turns 2 into 1.
    shift(key(list, identity), place + 1, -1);
}

// Brings the entry of a record in line with what a change says of it; the record has to be at
// `identity` and `place` already, so a move comes first.
void UidTable::update(UidList list, const QStringList &identity, int place,
                      const EntryUpdate &update, const QString &uidIfNone)
{
    int entry = indexOf(list, identity, place);
    switch (update.mode) {
    case EntryUpdate::None:
        return;
    case EntryUpdate::Forget:
        if (entry >= 0)
            erase(entry);
        return;
    // Lays the new fields over the state the entry has and leaves the others alone. An entry the
    // sync has not written to, or a missing one, stays as it is.
    case EntryUpdate::MergeIfSynced: {
        if (entry < 0 || !m_entries.at(entry).hasSyncState())
            return;
        QJsonObject state = m_entries.at(entry).syncState;
        for (auto it = update.syncState.begin(); it != update.syncState.end(); ++it)
            state.insert(it.key(), it.value());
        setSyncState(entry, state);
        return;
    }
    case EntryUpdate::Set:
        break;
    }
    if (entry < 0) {
        const CalendarIdentity calendar =
            update.calendar.isEmpty() ? CalendarIdentity{uidIfNone, {}} : update.calendar;
        if (calendar.isEmpty())
            return;
        // The record is there already: it takes no place from another one.
        append(UidEntry{list, identity, place, calendar, false, {}});
        entry = int(m_entries.size()) - 1;
    } else if (!update.calendar.isEmpty()) {
        setCalendar(entry, update.calendar);
    }
    // Unlike a merge this replaces the whole state: fields the update does not name are gone.
    setSyncState(entry, update.syncState);
    m_changed = true;
}

// The numbers of the entries not erased, the removed ones included. They can be held while entries
// change or are added, as slots do not shift.
QList<int> UidTable::indexes() const
{
    QList<int> list;
    list.reserve(m_entries.size());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (!m_erased.at(i))
            list.append(int(i));
    }
    return list;
}

int UidTable::indexOf(UidList list, const QStringList &identity, int place) const
{
    const UidEntry *found = find(list, identity, place);
    return found ? int(found - m_entries.constData()) : -1;
}

int UidTable::indexOf(const QString &key, int place) const
{
    const UidEntry *found = find(key, place);
    return found ? int(found - m_entries.constData()) : -1;
}

void UidTable::setSyncState(int entry, const QJsonObject &state)
{
    // The same state again leaves the text and the changed mark alone.
    if (m_entries.at(entry).syncState == state)
        return;
    m_entries[entry].syncState = state;
    m_lines[entry].clear();
    m_changed = true;
}

void UidTable::setCalendar(int entry, const CalendarIdentity &calendar)
{
    if (m_entries.at(entry).calendar == calendar)
        return;
    // The count of UIDs goes by the entry's UID: the old one has to be taken off before the
    // change, the new one put on after it.
    unindex(entry);
    m_entries[entry].calendar = calendar;
    index(entry);
    m_lines[entry].clear();
    m_changed = true;
}

// An entry for an event without a record here: it is marked as removed, so find() does not meet
// it, while its UID counts as taken.
int UidTable::addFree(UidList list, const CalendarIdentity &calendar, const QJsonObject &state)
{
    append(UidEntry{list, {}, 0, calendar, true, state});
    m_changed = true;
    return int(m_entries.size()) - 1;
}

// Takes the entry of a record along when its identity changes, so that it stays the same event in
// other calendars. Without an entry, `uidIfNone` makes one that holds on to the UID the record had
// until now.
void UidTable::move(UidList list, const QStringList &from, int fromPlace, const QStringList &to,
                    int toPlace, const QString &uidIfNone)
{
    const UidEntry *found = find(list, from, fromPlace);
    std::optional<UidEntry> entry;
    if (found) {
        entry = *found;
        erase(int(found - m_entries.constData()));
    } else if (!uidIfNone.isEmpty()) {
        entry = UidEntry{list, {}, 0, {uidIfNone, {}}, false, {}};
    }
    // The gap in the old identity closes and room is made in the new one, also when no entry goes
    // along: the entries of equal records must follow their records either way.
    shift(key(list, from), fromPlace + 1, -1);
    shift(key(list, to), toPlace, 1);
    if (!entry)
        return;
    entry->record = to;
    entry->place = toPlace;
    // The entry gets a new slot, so a number taken before the move no longer leads to it.
    append(*entry);
    m_changed = true;
}

// Compares the entries with the records the file really has. With two equal records, entries at
// places 0 and 1 stay, while one at place 2 has no record left.
void UidTable::dropStale(UidList list, const QStringList &lines, RecordLayout layout)
{
    QHash<QString, int> counts;
    const int records = layout.recordCount(lines.size());
    counts.reserve(records);
    for (int i = 0; i < records; ++i)
        ++counts[recordKey(list, lines, i)];
    // A record named twice (a file edited by hand) keeps its first entry.
    QSet<QString> named;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const UidEntry &e = m_entries.at(i);
        if (m_erased.at(i) || e.removed || e.list != list)
            continue;
        const QString record = key(list, e.record);
        const QString place = record + u'\n' + QString::number(e.place);
        if (e.place < counts.value(record) && !named.contains(place)) {
            named.insert(place);
            continue;
        }
        // The sync still has to learn that a record it knew is gone, so that entry stays, marked
        // as removed.
        if (e.hasSyncState())
            setRemoved(int(i));
        else
            erase(int(i));
    }
}

// ---- the file ----

const QString UidFile::FileName = QStringLiteral("Planwacht_Uid.jsonl");

UidFile::UidFile(QString path)
    : m_file(std::move(path))
{}

QString UidFile::pathIn(const QString &folder)
{
    return ProgramFolder::pathIn(folder, FileName);
}

QString UidFile::pathBeside(const QString &dataFilePath)
{
    return pathIn(QFileInfo(dataFilePath).absolutePath());
}

// A one-time look: the TrackedFile is gone afterwards, so nothing is remembered for a later check.
// A missing file gives an empty table.
UidTable UidFile::read(const QString &path)
{
    if (!QFileInfo::exists(path))
        return {};
    return UidTable::fromLines(TrackedFile(path).load());
}

bool UidFile::changedOnDisk()
{
    if (!m_loaded)
        return false;
    const bool exists = QFileInfo::exists(path());
    // Of a file that was missing there is no content to compare with: that it exists now is the
    // change.
    return m_missing ? exists : m_file.changedOnDisk();
}

// Reads the file again when it is no longer what was read or written last. The table is then
// replaced as a whole, through the same reference, with any change in it that was not saved.
UidTable &UidFile::table()
{
    const bool exists = QFileInfo::exists(path());
    if (m_loaded && (m_missing ? !exists : !m_file.changedOnDisk()))
        return m_table;
    // Cleared first: when load() throws, the next call reads again instead of handing out the
    // earlier table as current.
    m_loaded = false;
    m_missing = !exists;
    m_table = m_missing ? UidTable() : UidTable::fromLines(m_file.load());
    m_loaded = true;
    return m_table;
}

void UidFile::save()
{
    m_file.save(m_table.toLines());
    // Only after the write: when that throws, the table still counts as changed.
    m_table.markWritten();
    m_missing = false;
}

// ---- the UIDs of the records ----

QString stableUid(const QString &kind, const QStringList &fields, int occurrence)
{
    // The same fields must give the same UID on each run, so nothing else goes into the hash. The
    // line break after each field keeps "ab", "c" apart from "a", "bc".
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (const QString &field : fields) {
        hash.addData(field.toUtf8());
        hash.addData(QByteArrayView("\n", 1)); // a field holds no line break
    }
    QString uid = kind + u'-' + QString::fromLatin1(hash.result().toHex().left(24));
    // The first record with these fields has no number, the second ends in "-2@planwacht".
    if (occurrence > 1)
        uid += u'-' + QString::number(occurrence);
    return uid + QStringLiteral("@planwacht");
}

namespace {

// The identities of the records of one list, or of those that share the fields of record
// `only`: the one place where a record's UID is decided.
QList<CalendarIdentity> identities(UidList list, const QStringList &lines, const UidTable &table,
                                   std::optional<int> only)
{
    const RecordLayout layout = layoutOf(list);
    const FieldsRule &rule = fieldsRule(list);
    // A record cut off at the end of the file gets no identity and no place in the result.
    const int records = layout.completeRecordCount(lines.size());
    auto fieldsOf = [&](int record) {
        QStringList fields;
        for (int offset : rule.fields)
            fields.append(lines.at(layout.line(record, offset)));
        return fields;
    };
    const QStringList onlyFields = only ? fieldsOf(*only) : QStringList();

    // One for each whole record, in the file's order; those passed over below keep an empty
    // identity.
    QList<CalendarIdentity> result(records);
    QHash<QString, int> places;     // records seen per identity
    QHash<QStringList, int> counts; // fields UIDs given per set of fields
    QSet<QString> given;            // the entries' calendar identities given so far
    const bool entries = table.hasEntries(list);
    if (entries && !only)
        places.reserve(records);
    for (int i = 0; i < records; ++i) {
        // The records sharing the fields cannot be skipped, as the number in the UID depends on
        // how many came before. Records of one identity share their fields too, so their places
        // are still counted right.
        if (only && fieldsOf(i) != onlyFields)
            continue;
        if (entries) {
            const QString identity = UidTable::recordKey(list, lines, i);
            // The count goes up whether or not an entry is found, so the next equal record asks
            // for the next place.
            const UidEntry *entry = table.find(identity, places[identity]++);
            // A file edited by hand may name one event twice: the second record gets a UID of
            // its own.
            if (entry && !given.contains(calendarKey(entry->calendar))) {
                result[i] = entry->calendar;
                given.insert(calendarKey(entry->calendar));
                continue;
            }
        }
        // Without an alarm time the export leaves the record out, and so it counts for no UID.
        if (rule.alarmTijd >= 0 && !TimeLine(lines.at(layout.line(i, rule.alarmTijd))).time())
            continue;
        // Other fields give another UID, the same fields the next number: only an entry's UID
        // can be in the way.
        const QStringList fields = fieldsOf(i);
        // Goes on from the last number given for these fields. If the UID without a number belongs
        // to an entry, two equal records without entries get -2 and -3.
        int &count = counts[fields];
        do {
            result[i].uid = stableUid(rule.kind, fields, ++count);
        } while (table.hasUid(result[i].uid));
    }
    return result;
}

} // namespace

QList<CalendarIdentity> calendarIdentities(UidList list, const QStringList &lines,
                                           const UidTable &table)
{
    return identities(list, lines, table, std::nullopt);
}

// ---- changes ----

UidCarrier::UidCarrier(UidTable &table, UidList list)
    : m_table(table)
    , m_list(list)
    , m_layout(layoutOf(list))
{}

// Whether a change touches the UID file at all. It must say yes wherever apply() would change the
// table, or the entries would drift away from the records.
bool UidCarrier::concernsUids(const RecordChange &change, RecordLayout layout)
{
    if (change.entryUpdate().mode != EntryUpdate::None && change.kind() != RecordChange::SetHeader)
        return true;
    switch (change.kind()) {
    case RecordChange::Add:
        // A new record without an identity of its own needs no entry: its UID follows from its
        // fields.
        return !change.calendarIdentity().isEmpty();
    case RecordChange::Replace:
    case RecordChange::Edit:
        return !sameIdentity(change.record().lines, change.lines(), layout);
    case RecordChange::Remove:
        // Even a record without an entry matters, since the places of the equal records after it
        // go down.
        return true;
    case RecordChange::SetFlag:
    case RecordChange::SetHeader:
        break;
    }
    return false;
}

int UidCarrier::countOf(const QStringList &lines, const QStringList &identity)
{
    // Counts the whole list once, so that a series of additions does not walk through it for each
    // one.
    if (!m_counted) {
        m_counts.clear();
        const int records = m_layout.completeRecordCount(lines.size());
        m_counts.reserve(records);
        for (int i = 0; i < records; ++i)
            ++m_counts[identityAt(lines, m_layout, i).join(u'\n')];
        m_counted = true;
    }
    return m_counts.value(identity.join(u'\n'));
}

RecordChange::Result UidCarrier::apply(const RecordChange &change, QStringList &lines)
{
    return apply(change, lines, nullptr);
}

// Changes the lines and the table together. What the table needs of the old state (place,
// identity, UID) is gathered before the lines change, and the table follows only when the change
// was applied.
RecordChange::Result UidCarrier::apply(const RecordChange &change, QStringList &lines,
                                       RecordIndex *index)
{
    // An index that is no longer valid is treated as none: the lines are searched instead.
    if (index && !index->isValid())
        index = nullptr;
    const EntryUpdate &update = change.entryUpdate();
    switch (change.kind()) {
    case RecordChange::Add: {
        if (change.calendarIdentity().isEmpty())
            break;
        // A new record goes after the whole ones, so after every record of its identity.
        const QStringList identity = identityOf(change.lines(), m_layout);
        // Counted before the record is added, or it would count itself: after two equal ones it
        // gets place 2.
        const int place = countOf(lines, identity);
        const RecordChange::Result result = change.apply(lines, m_layout, index);
        if (result == RecordChange::Result::Applied) {
            const int entry = m_table.add(m_list, identity, place, change.calendarIdentity());
            if (update.mode == EntryUpdate::Set)
                m_table.setSyncState(entry, update.syncState);
            // Keeps the count right for the next addition without counting again.
            ++m_counts[identity.join(u'\n')];
        }
        return result;
    }
    case RecordChange::Replace:
    case RecordChange::Edit:
    case RecordChange::Remove:
    case RecordChange::SetFlag: {
        const bool removing = change.kind() == RecordChange::Remove;
        const bool flagging = change.kind() == RecordChange::SetFlag;
        // The flag is no part of the identity, so setting it concerns the table only when the
        // change brings an update of the entry.
        if (flagging && update.mode == EntryUpdate::None)
            break;
        m_counted = false;
        const int record =
            index ? index->find(change.record()) : findRecord(lines, m_layout, change.record());
        if (record < 0)
            break;
        const QStringList before = recordLines(lines, m_layout, record);
        const bool moving =
            !removing && !flagging && !sameIdentity(before, change.lines(), m_layout);
        // An edit that leaves the identity as it was and says nothing of the entry has no work for
        // the table.
        if (!removing && !moving && update.mode == EntryUpdate::None)
            break;
        const QStringList from = identityOf(before, m_layout);
        const int fromPlace = index ? index->placeOf(record) : placeOf(lines, m_layout, record);
        // identities() has a result only for whole records: asking it for a cut-off one would read
        // past the end of its list.
        const bool whole = record < m_layout.completeRecordCount(lines.size());
        int toPlace = fromPlace;
        QString uidIfNone;
        if (moving) {
            // Records of one identity keep their order when the list is put in order: the
            // changed record follows those of its new identity that stand before it.
            toPlace = 0;
            if (index) {
                toPlace = index->countBefore(change.lines(), record);
            } else {
                for (int i = 0; i < record; ++i) {
                    if (sameIdentity(recordLines(lines, m_layout, i), change.lines(), m_layout))
                        ++toPlace;
                }
            }
        }
        // The UID its fields give a record without an entry, unless the change names its own.
        const bool named = update.mode == EntryUpdate::Set && !update.calendar.isEmpty();
        // Has to be worked out before the change: afterwards the new fields give another UID, and
        // other calendars would see one event vanish and a new one appear.
        if (!removing && whole && !named && !m_table.find(m_list, from, fromPlace))
            uidIfNone = identities(m_list, lines, m_table, record).at(record).uid;
        const RecordChange::Result result = change.apply(lines, m_layout, index);
        // The lines were not changed as asked, so the table stays as it is.
        if (result != RecordChange::Result::Applied)
            return result;
        if (removing) {
            m_table.remove(m_list, from, fromPlace, update.mode == EntryUpdate::Forget);
            return result;
        }
        const QStringList to = moving ? identityOf(change.lines(), m_layout) : from;
        // First the move, then the update, which looks for the entry under the new identity and
        // place.
        if (moving)
            m_table.move(m_list, from, fromPlace, to, toPlace, uidIfNone);
        m_table.update(m_list, to, toPlace, update, uidIfNone);
        return result;
    }
    case RecordChange::SetHeader:
        break;
    }
    return change.apply(lines, m_layout);
}

} // namespace Core
