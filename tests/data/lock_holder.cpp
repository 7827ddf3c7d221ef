// Another workstation in its own process that holds the shared file the way a
// slow or crashed one does, until its standard input closes (or it is killed).
// Prints "held" once it holds what was asked for.
// Usage: lock_holder FILE exclusive|pending|hot
//   exclusive  BEGIN EXCLUSIVE: a large batch being committed; no one may read
//   pending    the PENDING lock byte: a writer waiting for readers to leave
//   hot        an open write transaction whose pages already reached the file;
//              killed, it leaves a hot journal behind

#include <sqlite3.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Where SQLite's Unix locks live: one byte past the first gigabyte.
constexpr off_t PendingByte = 0x40000000;

void waitForStdinToClose()
{
    char buffer[64];
    while (read(0, buffer, sizeof buffer) > 0) { }
}

int fail(sqlite3* db, const char* what)
{
    std::fprintf(stderr, "%s: %s\n", what, db ? sqlite3_errmsg(db) : "");
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const char* file = argv[1];
    const char* mode = argv[2];

    if (std::strcmp(mode, "pending") == 0) {
        const int fd = open(file, O_RDWR);
        struct flock lock { };
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = PendingByte;
        lock.l_len = 1;
        if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) {
            std::perror("pending lock");
            return 1;
        }
        std::printf("held\n");
        std::fflush(stdout);
        waitForStdinToClose();
        close(fd);
        return 0;
    }

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file, &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return fail(db, "open");
    sqlite3_busy_timeout(db, 5000);
    if (std::strcmp(mode, "exclusive") == 0) {
        if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(db, "begin");
    } else if (std::strcmp(mode, "hot") == 0) {
        // A tiny page cache spills the transaction's pages into the file
        // before the commit, as a large batch does.
        const char* sql =
            "PRAGMA cache_size = 2;"
            "BEGIN IMMEDIATE;"
            "UPDATE Vozilo_Osnovno SET Napomena = 'half written';"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
            " INSERT INTO Gume (IDVozilo, Proizvodac) SELECT (SELECT min(ID) FROM Vozilo_Osnovno), hex(randomblob(20)) FROM n;";
        if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
            return fail(db, "write");
    } else {
        return 2;
    }
    std::printf("held\n");
    std::fflush(stdout);
    waitForStdinToClose();
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
