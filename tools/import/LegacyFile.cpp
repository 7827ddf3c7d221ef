/*
 * Opens a Jet 4 file with mdbtools after checking its header, version and size itself, then reads
 * table definitions only when they are first asked for and caches them by lower-case name.
 * problems and extraFields compare a cached definition's columns with one of our TableDefs, and
 * read matches the columns by name before handing them to TableReader. TableReader walks the
 * table's data pages through the library and keeps its own copy of each page, because following
 * moved rows reloads the library's page buffer. It decodes every column's raw bytes itself and
 * throws ImportError, naming the page and slot, on any damage. The handle and the cached
 * definitions live until the LegacyFile is destroyed.
 */
#include "tools/import/LegacyFile.h"

#include "tools/import/JetDecode.h"

#include <QFile>
#include <QFileInfo>

#include <cstring>
#include <memory>
#include <optional>
#include <unordered_set>

// The library's header needs glib's declarations first.
#include <glib.h>
#include <mdbtools.h>

namespace {

// The layout of a Jet 4 data page.
constexpr int PageSize = 4096;
// Each slot entry is a 16-bit little-endian word: its low 13 bits give the row's start on the page
// and its top two bits carry the flags below.
constexpr int RowCountOffset = 0x0c; // number of row slotCount on a data page
constexpr int RowOffsets = 0x0e; // one 16-bit offset per slot follows
// 13 bits reach offsets up to 8191, which covers every offset on a 4096-byte page.
constexpr quint16 OffsetMask = 0x1fff;
constexpr quint16 DeletedRow = 0x8000; // deleted, or the new place of a moved row
constexpr quint16 MovedRow = 0x4000; // holds only the page and slot the row moved to
// Bits of the first 32-bit word of a Memo or OLE header; LengthMask keeps the other 30 bits, which
// hold the value's length in bytes.
constexpr quint32 InlineValue = 0x80000000u;
constexpr quint32 SinglePageValue = 0x40000000u;
constexpr quint32 LengthMask = 0x3fffffffu;
constexpr int LongValueHeader = 12;

// m_mdb is kept as void* so the header does not need mdbtools, and every use casts it back through
// here.
MdbHandle* handle(void* p) { return static_cast<MdbHandle*>(p); }

// Jet stores integers little-endian, so these build them byte by byte whatever the host's order:
// bytes 34 12 give 0x1234.
quint16 le16(const unsigned char* p) { return quint16(p[0] | (p[1] << 8)); }
quint32 le32(const unsigned char* p)
{
    return quint32(p[0]) | (quint32(p[1]) << 8) | (quint32(p[2]) << 16) | (quint32(p[3]) << 24);
}

// Names the file's column types for problem messages; a type not listed shows as "type n" with its
// number.
QString jetTypeName(int type)
{
    switch (type) {
    case MDB_BOOL:
        return QStringLiteral("Yes/No");
    case MDB_BYTE:
        return QStringLiteral("Byte");
    case MDB_INT:
        return QStringLiteral("Integer");
    case MDB_LONGINT:
        return QStringLiteral("Long Integer");
    case MDB_MONEY:
        return QStringLiteral("Currency");
    case MDB_FLOAT:
        return QStringLiteral("Single");
    case MDB_DOUBLE:
        return QStringLiteral("Double");
    case MDB_DATETIME:
        return QStringLiteral("Date/Time");
    case MDB_BINARY:
        return QStringLiteral("Binary");
    case MDB_TEXT:
        return QStringLiteral("Text");
    case MDB_OLE:
        return QStringLiteral("OLE Object");
    case MDB_MEMO:
        return QStringLiteral("Memo");
    default:
        return QStringLiteral("type %1").arg(type);
    }
}

// The type a field of ours needs, named as Access shows it, for the "expected" half of a problem
// message.
QString expectedTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Text:
        return QStringLiteral("Text");
    case FieldType::Integer:
        return QStringLiteral("Long Integer");
    case FieldType::AutoInc:
        return QStringLiteral("AutoNumber");
    case FieldType::Float:
        return QStringLiteral("Double");
    case FieldType::Money:
        return QStringLiteral("Currency");
    case FieldType::DateTime:
        return QStringLiteral("Date/Time");
    case FieldType::Boolean:
        return QStringLiteral("Yes/No");
    case FieldType::Blob:
        return QStringLiteral("OLE Object");
    }
    return QString();
}

// Which of the file's column types hold a field of ours without loss.
bool fits(FieldType ours, int jet)
{
    // Narrower integers and Single widen into our Integer and Float without loss; AutoInc takes
    // only Long Integer.
    switch (ours) {
    case FieldType::Text:
        return jet == MDB_TEXT || jet == MDB_MEMO;
    case FieldType::Integer:
        return jet == MDB_LONGINT || jet == MDB_INT || jet == MDB_BYTE;
    case FieldType::AutoInc:
        return jet == MDB_LONGINT;
    case FieldType::Float:
        return jet == MDB_DOUBLE || jet == MDB_FLOAT;
    case FieldType::Money:
        return jet == MDB_MONEY;
    case FieldType::DateTime:
        return jet == MDB_DATETIME;
    case FieldType::Boolean:
        return jet == MDB_BOOL;
    case FieldType::Blob:
        return jet == MDB_OLE;
    }
    return false;
}

// The columns of the file's table that our fields come from, by name (Jet names ignore case).
std::vector<int> columnsFor(MdbTableDef* t, const TableDef& table)
{
    // One entry per field of ours, in field order; -1 marks a field with no column of that name,
    // and when two columns differ only in case the first one wins.
    std::vector<int> columns;
    for (const FieldDef& f : table.fields) {
        int found = -1;
        for (unsigned i = 0; i < t->num_cols; ++i) {
            auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
            if (QString::fromUtf8(col->name).compare(f.name, Qt::CaseInsensitive) == 0) {
                found = int(i);
                break;
            }
        }
        columns.push_back(found);
    }
    return columns;
}

} // namespace

// Checks run on the raw file first so that a wrong or cut-off file gets a specific message instead
// of a library failure.
LegacyFile::LegacyFile(const QString& path)
    : m_path(path)
{
    QFile file(path);
    if (!file.exists())
        throw ImportError(QStringLiteral("%1: no such file.").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw ImportError(QStringLiteral("%1: cannot be read: %2.").arg(path, file.errorString()));
    // The header tells a Jet database from anything else before the library sees the file.
    const QByteArray head = file.read(0x20);
    // At least 0x15 bytes are needed so that the version byte at 0x14 can be read; bytes 4 to 18
    // hold the format's name.
    if (head.size() < 0x15 || head.mid(4, 15) != "Standard Jet DB") {
        if (head.mid(4, 15) == "Standard ACE DB")
            throw ImportError(
                QStringLiteral(
                    "%1 is an Access 2007 or later database (.accdb); only Jet 4 files (Access 2000-2003) can be imported.")
                    .arg(path));
        throw ImportError(
            QStringLiteral("%1 is not a Jet database: it does not start with a Jet file header.").arg(path));
    }
    const int version = quint8(head.at(0x14));
    if (version == MDB_VER_JET3)
        throw ImportError(
            QStringLiteral("%1 is a Jet 3 database (Access 97); only Jet 4 files (Access 2000-2003) can be imported.")
                .arg(path));
    if (version != MDB_VER_JET4)
        throw ImportError(
            QStringLiteral("%1 is a Jet database of an unknown version (%2); only Jet 4 files can be imported.")
                .arg(path)
                .arg(version));
    // A copy that stopped in the middle of a page fails here, instead of turning up later as a
    // misread page.
    if (file.size() % PageSize != 0)
        throw ImportError(QStringLiteral("%1 is cut off: its size (%2 bytes) is not a whole number of %3-byte pages. "
                                         "Copy the file again from the share.")
                              .arg(path)
                              .arg(file.size())
                              .arg(PageSize));
    // m_pages later bounds every page number the library returns and every long value's claimed
    // length.
    m_pages = file.size() / PageSize;
    file.close();

    // encodeName gives the path in the local file system's encoding, which is what the C library
    // expects.
    m_mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!m_mdb)
        throw ImportError(QStringLiteral("%1 cannot be opened as a Jet database.").arg(path));
    if (!mdb_read_catalog(handle(m_mdb), MDB_TABLE)) {
        // A constructor that throws runs no destructor, so the handle is closed here and cleared.
        mdb_close(handle(m_mdb));
        m_mdb = nullptr;
        throw ImportError(
            QStringLiteral("%1: the list of tables cannot be read; the file is damaged or cut off.").arg(path));
    }
}

// Null entries stand for tables that were looked for but not found; they are cached too, so they
// are skipped here.
LegacyFile::~LegacyFile()
{
    for (auto& [name, t] : m_definitions)
        if (t)
            mdb_free_tabledef(static_cast<MdbTableDef*>(t));
    if (m_mdb)
        mdb_close(handle(m_mdb));
}

QStringList LegacyFile::tableNames() const
{
    QStringList names;
    MdbHandle* mdb = handle(m_mdb);
    // Only catalog entries that are tables and pass mdb_is_user_table are listed, in catalog
    // order.
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && mdb_is_user_table(e))
            names << QString::fromUtf8(e->object_name);
    }
    return names;
}

// Const, but it fills the mutable cache. A null result is cached as well, so a missing table is
// searched for only once. The key is lower-cased to match the case-insensitive lookup.
void* LegacyFile::definition(const QString& tableName) const
{
    const QString key = tableName.toLower();
    if (const auto found = m_definitions.find(key); found != m_definitions.end())
        return found->second;
    MdbHandle* mdb = handle(m_mdb);
    MdbTableDef* t = nullptr;
    // The loop stops at the first catalog entry that matches.
    for (unsigned i = 0; i < mdb->num_catalog && !t; ++i) {
        auto* e = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (e->object_type == MDB_TABLE && mdb_is_user_table(e)
            && QString::fromUtf8(e->object_name).compare(tableName, Qt::CaseInsensitive) == 0) {
            t = mdb_read_table(e);
            // A throw leaves nothing in the cache, so a later call tries to read the table again.
            if (!t)
                throw ImportError(
                    QStringLiteral("The definition of table %1 cannot be read: the file is damaged or cut off.")
                        .arg(tableName));
            if (!mdb_read_columns(t)) {
                // The definition is freed before throwing, because it never reaches the cache that
                // the destructor frees.
                mdb_free_tabledef(t);
                throw ImportError(
                    QStringLiteral("The columns of table %1 cannot be read: the file is damaged or cut off.")
                        .arg(tableName));
            }
        }
    }
    m_definitions[key] = t;
    return t;
}

QStringList LegacyFile::problems(const TableDef& table) const
{
    auto* t = static_cast<MdbTableDef*>(definition(table.name));
    // A missing table yields this single message and no per-field messages.
    if (!t)
        return {QStringLiteral("the table %1 is missing").arg(table.name)};
    QStringList problems;
    const std::vector<int> columns = columnsFor(t, table);
    // columnsFor returns one entry per field, so columns[i] belongs to table.fields[i].
    for (int i = 0; i < table.fields.size(); ++i) {
        const FieldDef& f = table.fields[i];
        if (columns[i] < 0) {
            problems << QStringLiteral("table %1 has no field %2").arg(table.name, f.name);
            continue;
        }
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, columns[i]));
        if (!fits(f.type, col->col_type))
            problems << QStringLiteral("field %1.%2 is %3, expected %4")
                            .arg(table.name, f.name, jetTypeName(col->col_type), expectedTypeName(f.type));
    }
    return problems;
}

QStringList LegacyFile::extraFields(const TableDef& table) const
{
    auto* t = static_cast<MdbTableDef*>(definition(table.name));
    if (!t)
        return {};
    QStringList extra;
    for (unsigned i = 0; i < t->num_cols; ++i) {
        auto* col = static_cast<MdbColumn*>(g_ptr_array_index(t->columns, i));
        const QString name = QString::fromUtf8(col->name);
        // A column is extra only when neither fieldIndex nor the case-insensitive loop below finds
        // a field of ours with its name.
        if (table.fieldIndex(name) < 0) {
            bool known = false;
            for (const FieldDef& f : table.fields)
                known = known || f.name.compare(name, Qt::CaseInsensitive) == 0;
            if (!known)
                extra << name;
        }
    }
    return extra;
}

namespace {

// Reads one table's rows; the library splits a row into its columns, the bytes are decoded here.
class TableReader {
public:
    // m_fields has one slot for every column of the table, because mdb_crack_row fills all of
    // them; m_types holds the Jet types of our columns only, in field order.
    TableReader(MdbHandle* mdb, qint64 pages, MdbTableDef* t, const TableDef& table, std::vector<int> columns)
        : m_mdb(mdb)
        , m_pages(pages)
        , m_t(t)
        , m_table(table)
        , m_columns(std::move(columns))
        , m_fields(t->num_cols)
    {
        // Every entry of columns is an index of a column here; read() throws before building a
        // reader when any field is missing.
        for (int c : m_columns)
            m_types.push_back(static_cast<MdbColumn*>(g_ptr_array_index(t->columns, c))->col_type);
    }

    // mdb_rewind_table restarts the library's walk, and each mdb_read_next_dpg leaves the next
    // data page in pg_buf; rows come out in page order, then slot order.
    std::vector<LegacyRow> readAll()
    {
        std::vector<LegacyRow> rows;
        std::unordered_set<int> pagesSeen;
        mdb_rewind_table(m_t);
        // readSlot may load other pages into pg_buf while it follows moved rows, so this copy
        // keeps the page being scanned.
        unsigned char page[PageSize];
        for (;;) {
            const int pageNumber = mdb_read_next_dpg(m_t);
            if (pageNumber <= 0)
                break;
            // The library may walk on past the last page when its page map is damaged:
            // the file ends there (the row count tells whether rows are missing).
            if (pageNumber >= m_pages)
                break;
            // A page number seen twice means the page walk loops; it is reported instead of
            // spinning forever.
            if (!pagesSeen.insert(pageNumber).second)
                damaged(pageNumber, 0, QStringLiteral("the table's list of pages runs in a circle"));
            std::memcpy(page, m_mdb->pg_buf, PageSize);
            const int slotCount = le16(page + RowCountOffset);
            // The guard keeps the flag reads on the page. A slot count whose offset table would
            // overflow the page is reported by slotBounds at the first live slot.
            for (int slot = 0; slot < slotCount && RowOffsets + 2 * slot + 2 <= PageSize; ++slot) {
                const quint16 flags = le16(page + RowOffsets + 2 * slot);
                // Deleted slots include the new places of moved rows, which are read only through
                // their pointers.
                if (flags & DeletedRow)
                    continue;
                // The library works on its current page: give it this one back after a visit elsewhere.
                if (m_mdb->cur_pg != guint32(pageNumber)) {
                    std::memcpy(m_mdb->pg_buf, page, PageSize);
                    m_mdb->cur_pg = guint32(pageNumber);
                }
                // Hop count 0 starts a new pointer chain; nullopt means the row was already read
                // through a pointer.
                if (auto row = readSlot(pageNumber, slot, 0))
                    rows.push_back(std::move(*row));
            }
        }
        return rows;
    }

private:
    // Every message names the table, page and slot; page-level faults report slot 0.
    [[noreturn]] void damaged(int pageNumber, int slot, const QString& what) const
    {
        throw ImportError(QStringLiteral("Table %1, page %2, row slot %3: %4. The file is damaged or cut off.")
                              .arg(m_table.name)
                              .arg(pageNumber)
                              .arg(slot)
                              .arg(what));
    }

    // The bounds of a slot on the library's current page.
    std::pair<int, int> slotBounds(int pageNumber, int slot) const
    {
        // Rows are packed from the end of the page backwards, so a row ends where the previous
        // slot's row starts, and slot 0 ends at the end of the page. For example, slot 0 at 0x0f00
        // runs to 4096 and slot 1 at 0x0e80 runs to 0x0f00.
        const unsigned char* pg = m_mdb->pg_buf;
        const int slotCount = le16(pg + RowCountOffset);
        if (slot >= slotCount || RowOffsets + 2 * slotCount > PageSize)
            damaged(pageNumber, slot, QStringLiteral("the row is not on its page"));
        const int start = le16(pg + RowOffsets + 2 * slot) & OffsetMask;
        const int end = slot == 0 ? PageSize : le16(pg + RowOffsets + 2 * (slot - 1)) & OffsetMask;
        // The row must start beyond the offset table and before its end; start >= end also rejects
        // an empty row.
        if (start < RowOffsets + 2 * slotCount || end > PageSize || start >= end)
            damaged(pageNumber, slot, QStringLiteral("the row's place on its page is out of bounds"));
        return {start, end};
    }

    // The row that the slot holds or points to; nothing when that row was read already.
    std::optional<LegacyRow> readSlot(int pageNumber, int slot, int hops)
    {
        const quint16 flags = le16(m_mdb->pg_buf + RowOffsets + 2 * slot);
        const auto [start, end] = slotBounds(pageNumber, slot);
        // The pointer holds the target slot in one byte and then a 24-bit page number. Up to four
        // pointers are followed (hops 0 to 3); a fifth is reported as damage.
        if (flags & MovedRow) {
            // A row that grew past its page: the slot keeps only where it went.
            if (end - start < 4 || hops > 3)
                damaged(pageNumber, slot, QStringLiteral("a moved row points nowhere"));
            const unsigned char* p = m_mdb->pg_buf + start;
            const int targetSlot = p[0];
            const int targetPage = int(p[1] | (p[2] << 8) | (p[3] << 16));
            // The target must be read in full, must be a data page, and the 32-bit value at offset
            // 4 must equal the table's definition page; a pointer to another table's page counts
            // as damage. pg_buf now holds the target, which is why readAll restores its page.
            if (mdb_read_pg(m_mdb, targetPage) != PageSize || m_mdb->pg_buf[0] != MDB_PAGE_DATA
                || le32(m_mdb->pg_buf + 4) != quint32(m_t->entry->table_pg))
                damaged(pageNumber, slot, QStringLiteral("a moved row's new page %1 cannot be read").arg(targetPage));
            // m_read records the target's page and slot, not the pointer's.
            return readSlot(targetPage, targetSlot, hops + 1);
        }
        // The new place of a moved row is marked deleted, so the scan reaches it only through
        // its pointer; should a file leave it unmarked, it is still read once.
        if (!m_read.insert((quint64(pageNumber) << 8) | quint64(slot)).second)
            return std::nullopt;
        // mdb_crack_row fills m_fields with each column's start, size and null flag, with offsets
        // that refer to pg_buf.
        const int cols = mdb_crack_row(m_t, start, size_t(end - start), m_fields.data());
        if (cols < 0)
            damaged(pageNumber, slot, QStringLiteral("the row's columns cannot be found"));
        LegacyRow row(m_columns.size());
        for (std::size_t i = 0; i < m_columns.size(); ++i) {
            const MdbField& f = m_fields[std::size_t(m_columns[i])];
            if (m_types[i] == MDB_BOOL) { // a Yes/No value lives in the row's null mask
                row[i].kind = LegacyValue::Kind::Boolean;
                // The library's null flag carries the value: is_null gives 0 (No), anything else
                // gives 1.
                row[i].integer = f.is_null ? 0 : 1;
                continue;
            }
            // A null field stays as LegacyRow(size) constructed it.
            if (f.is_null)
                continue;
            // The library's bounds are checked against the row's own bounds before decode reads
            // any byte.
            if (f.siz < 0 || f.start < start || f.start + f.siz > end)
                damaged(pageNumber, slot,
                        QStringLiteral("field %1 lies outside its row").arg(m_table.fields[int(i)].name));
            row[i] = decode(m_types[i], m_mdb->pg_buf + f.start, f.siz, pageNumber, slot, int(i));
        }
        return row;
    }

    // need() throws when a field has fewer bytes than its type's width; any extra bytes are
    // ignored. A type that is not listed here cannot be decoded and is reported as damage.
    LegacyValue decode(int type, const unsigned char* p, int size, int pageNumber, int slot, int field)
    {
        LegacyValue v;
        auto need = [&](int bytes) {
            if (size < bytes)
                damaged(pageNumber, slot, QStringLiteral("field %1 is too short").arg(m_table.fields[field].name));
        };
        switch (type) {
        case MDB_TEXT:
            v.kind = LegacyValue::Kind::Text;
            v.text = JetDecode::text(p, std::size_t(size));
            break;
        case MDB_MEMO: {
            const QByteArray bytes = longValue(p, size, pageNumber, slot, field);
            v.kind = LegacyValue::Kind::Text;
            v.text =
                JetDecode::text(reinterpret_cast<const unsigned char*>(bytes.constData()), std::size_t(bytes.size()));
            break;
        }
        case MDB_OLE:
            v.kind = LegacyValue::Kind::Bytes;
            v.bytes = longValue(p, size, pageNumber, slot, field);
            break;
        case MDB_BYTE:
            need(1);
            v.kind = LegacyValue::Kind::Integer;
            v.integer = p[0];
            break;
        case MDB_INT:
            need(2);
            v.kind = LegacyValue::Kind::Integer;
            // The qint16 cast sign-extends, so bytes FF FF give -1.
            v.integer = qint16(le16(p));
            break;
        case MDB_LONGINT:
            need(4);
            v.kind = LegacyValue::Kind::Integer;
            v.integer = qint32(le32(p));
            break;
        case MDB_MONEY:
            need(8);
            v.kind = LegacyValue::Kind::Money;
            // The 64-bit integer is kept unscaled, in the currency's stored units.
            v.integer = qint64(quint64(le32(p)) | (quint64(le32(p + 4)) << 32));
            break;
        case MDB_FLOAT: {
            need(4);
            const quint32 bits = le32(p);
            float f;
            // memcpy reinterprets the bits as a float without breaking aliasing rules.
            std::memcpy(&f, &bits, 4);
            v.kind = LegacyValue::Kind::Float;
            v.real = double(f);
            break;
        }
        case MDB_DOUBLE:
        case MDB_DATETIME: {
            need(8);
            const quint64 bits = quint64(le32(p)) | (quint64(le32(p + 4)) << 32);
            double d;
            std::memcpy(&d, &bits, 8);
            if (type == MDB_DOUBLE) {
                v.kind = LegacyValue::Kind::Float;
                v.real = d;
            } else if (JetDecode::dateTime(d, &v.date, &v.msecOfDay)) {
                v.kind = LegacyValue::Kind::DateTime;
            } else {
                // The import refuses a row holding an Invalid value. The text prints the double
                // with 17 significant digits so the stored value shows exactly.
                v.kind = LegacyValue::Kind::Invalid;
                v.text = QStringLiteral("no date: the stored day count is %1").arg(d, 0, 'g', 17);
            }
            break;
        }
        default:
            damaged(pageNumber, slot,
                    QStringLiteral("field %1 has a type that cannot be read").arg(m_table.fields[field].name));
        }
        return v;
    }

    // A Memo or OLE value: a 12-byte header in the row (length and flags, then
    // where the bytes are), followed by the bytes themselves when they fit in
    // the row, otherwise on one or more pages of their own.
    QByteArray longValue(const unsigned char* p, int size, int pageNumber, int slot, int field)
    {
        const QString& name = m_table.fields[field].name;
        if (size < LongValueHeader)
            damaged(pageNumber, slot, QStringLiteral("field %1 is too short").arg(name));
        const quint32 head = le32(p);
        // The claimed length bounds the result: fewer bytes is damage, and more are cut off at the
        // end.
        const qsizetype length = qsizetype(head & LengthMask);
        QByteArray bytes;
        if (head & InlineValue) {
            // Inline bytes run from the header to the end of the field and are trimmed to the
            // length below.
            bytes = QByteArray(reinterpret_cast<const char*>(p + LongValueHeader), size - LongValueHeader);
        } else {
            // A length larger than the whole file cannot be real, so it is rejected before any
            // page is followed.
            if (length > m_pages * PageSize)
                damaged(pageNumber, slot, QStringLiteral("field %1 claims more bytes than the file holds").arg(name));
            quint32 where = le32(p + 4);
            // A single-page value is one part. Otherwise each part starts with a 4-byte pointer to
            // the next part, and 0 ends the chain.
            const bool single = head & SinglePageValue;
            std::unordered_set<quint32> visited;
            while (where != 0) {
                // Each part of a long value is visited once at most: a loop, or more bytes than it claims, means
                // damage.
                if (!visited.insert(where).second || bytes.size() > length + PageSize)
                    damaged(pageNumber, slot, QStringLiteral("the bytes of field %1 run in a circle").arg(name));
                const QByteArray part = longValuePart(where, pageNumber, slot, name);
                if (single) {
                    bytes = part;
                    break;
                }
                if (part.size() < 4)
                    damaged(pageNumber, slot, QStringLiteral("a page of field %1 is empty").arg(name));
                const auto* q = reinterpret_cast<const unsigned char*>(part.constData());
                where = le32(q);
                bytes.append(part.constData() + 4, part.size() - 4);
            }
        }
        if (bytes.size() < length)
            damaged(pageNumber, slot,
                    QStringLiteral("field %1 holds %2 of its %3 bytes").arg(name).arg(bytes.size()).arg(length));
        // For example, a length of 5000 with parts of 4092 and 1200 bytes gives 5292 bytes,
        // trimmed to 5000.
        bytes.truncate(length);
        return bytes;
    }

    // One row of a long value's page, read beside the current data page.
    QByteArray longValuePart(quint32 where, int pageNumber, int slot, const QString& name)
    {
        // The pointer packs the page into the upper 24 bits and the row into the low 8: 0x00012a03
        // is page 0x12a, row 3. mdb_read_alt_pg loads it into alt_pg_buf, which leaves pg_buf and
        // the current data page as they were.
        const int page = int(where >> 8);
        const int row = int(where & 0xff);
        if (page <= 0 || mdb_read_alt_pg(m_mdb, page) != PageSize)
            damaged(pageNumber, slot,
                    QStringLiteral("the page %1 that holds field %2 cannot be read").arg(page).arg(name));
        const unsigned char* pg = m_mdb->alt_pg_buf;
        const int slotCount = le16(pg + RowCountOffset);
        if (pg[0] != MDB_PAGE_DATA || row >= slotCount || RowOffsets + 2 * slotCount > PageSize)
            damaged(pageNumber, slot,
                    QStringLiteral("the page %1 that holds field %2 is not one of its pages").arg(page).arg(name));
        const int start = le16(pg + RowOffsets + 2 * row) & OffsetMask;
        const int end = row == 0 ? PageSize : le16(pg + RowOffsets + 2 * (row - 1)) & OffsetMask;
        // Unlike slotBounds, start == end passes, so a part may be empty; in a chain, an empty
        // part is rejected by the size check in longValue.
        if (start < RowOffsets + 2 * slotCount || end > PageSize || start > end)
            damaged(pageNumber, slot,
                    QStringLiteral("the bytes of field %1 on page %2 are out of bounds").arg(name).arg(page));
        return QByteArray(reinterpret_cast<const char*>(pg + start), end - start);
    }

    MdbHandle* m_mdb;
    qint64 m_pages; // pages in the file
    // Owned by LegacyFile's definition cache; m_table must outlive the reader.
    MdbTableDef* m_t;
    const TableDef& m_table;
    std::vector<int> m_columns;
    std::vector<int> m_types;
    std::vector<MdbField> m_fields;
    std::unordered_set<quint64> m_read; // page and slot of every row read
};

} // namespace

// Only the presence of the table and its fields is checked here; column types are not compared, so
// a column of a type other than ours is decoded by its own Jet type.
LegacyFile::Table LegacyFile::read(const TableDef& table)
{
    auto* t = static_cast<MdbTableDef*>(definition(table.name));
    if (!t)
        throw ImportError(QStringLiteral("The table %1 is missing.").arg(table.name));
    const std::vector<int> columns = columnsFor(t, table);
    for (int c : columns)
        if (c < 0)
            throw ImportError(QStringLiteral("Table %1 misses a field.").arg(table.name));
    Table result;
    result.declaredRows = t->num_rows;
    // A new reader per call starts with an empty m_read, so each read() returns every live row
    // again.
    TableReader reader(handle(m_mdb), m_pages, t, table, columns);
    result.rows = reader.readAll();
    return result;
}
