/* Loaded with LD_PRELOAD into a program under test: makes one chosen system
 * call on the files of one folder fail, as a failing disk or a full one
 * would, and says afterwards which call that was.
 *
 *   CUPRENA_FAULT_DIR      the folder whose files are watched (a path prefix)
 *   CUPRENA_FAULT_AT       fail the n-th watched call (1 is the first)
 *   CUPRENA_FAULT_TOUCH_ON_READ
 *                          before the n-th watched read, give the file being
 *                          read another modification time, as if another
 *                          program had written it
 *   CUPRENA_FAULT_LOG      at exit, append "calls=N injected=NAME errno=E
 *                          trace=NAME,NAME,..." (the watched calls in order)
 *
 * Watched calls are those on a path under the folder and on descriptors
 * opened there. unlink is passed through and not counted: it is how a
 * failed run cleans up, and nothing is left to report its failure to.
 */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#define MAX_FDS 65536

static unsigned char watchedFds[MAX_FDS];
static long calls;
static long reads;
static const char* injectedName = "";
static int injectedErrno;
static char trace[8192];
static size_t traceLength;

static int (*realOpen)(const char*, int, ...);
static int (*realClose)(int);
static ssize_t (*realRead)(int, void*, size_t);
static ssize_t (*realWrite)(int, const void*, size_t);
static int (*realFstat)(int, struct stat*);
static int (*realStat)(const char*, struct stat*);
static int (*realLstat)(const char*, struct stat*);
static int (*realFlock)(int, int);
static int (*realFsync)(int);
static off_t (*realLseek)(int, off_t, int);
static int (*realFchmod)(int, mode_t);
static ssize_t (*realReadlink)(const char*, char*, size_t);
static int (*realRename)(const char*, const char*);

__attribute__((constructor)) static void resolve(void) {
    realOpen = dlsym(RTLD_NEXT, "open");
    realClose = dlsym(RTLD_NEXT, "close");
    realRead = dlsym(RTLD_NEXT, "read");
    realWrite = dlsym(RTLD_NEXT, "write");
    realFstat = dlsym(RTLD_NEXT, "fstat");
    realStat = dlsym(RTLD_NEXT, "stat");
    realLstat = dlsym(RTLD_NEXT, "lstat");
    realFlock = dlsym(RTLD_NEXT, "flock");
    realFsync = dlsym(RTLD_NEXT, "fsync");
    realLseek = dlsym(RTLD_NEXT, "lseek");
    realFchmod = dlsym(RTLD_NEXT, "fchmod");
    realReadlink = dlsym(RTLD_NEXT, "readlink");
    realRename = dlsym(RTLD_NEXT, "rename");
}

/* Read each time: a test may set it after the program started. */
static long setting(const char* name) {
    const char* value = getenv(name);
    return value ? atol(value) : 0;
}

static int watchedPath(const char* path) {
    const char* folder = getenv("CUPRENA_FAULT_DIR");
    return folder && *folder && path && strncmp(path, folder, strlen(folder)) == 0;
}

static int watchedFd(int fd) {
    return fd >= 0 && fd < MAX_FDS && watchedFds[fd];
}

/* Counts a watched call; nonzero when this one is to fail with `error`. */
static int failHere(const char* name, int error) {
    ++calls;
    const size_t length = strlen(name);
    if (traceLength + length + 2 < sizeof trace) {
        if (traceLength > 0) {
            trace[traceLength++] = ',';
        }
        memcpy(trace + traceLength, name, length);
        traceLength += length;
    }
    if (calls != setting("CUPRENA_FAULT_AT")) {
        return 0;
    }
    injectedName = name;
    injectedErrno = error;
    errno = error;
    return 1;
}

__attribute__((destructor)) static void report(void) {
    const char* log = getenv("CUPRENA_FAULT_LOG");
    if (!log || !realOpen) {
        return;
    }
    char line[sizeof trace + 160];
    const int length = snprintf(line, sizeof line, "calls=%ld injected=%s errno=%d trace=%s\n",
                                calls, injectedName, injectedErrno, trace);
    const int fd = realOpen(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        if (realWrite(fd, line, (size_t)length) < 0) {
            /* nothing more to do */
        }
        realClose(fd);
    }
}

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | __O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = va_arg(args, mode_t);
        va_end(args);
    }
    if (!watchedPath(path)) {
        return realOpen(path, flags, mode);
    }
    if (failHere("open", EMFILE)) {
        return -1;
    }
    const int fd = realOpen(path, flags, mode);
    if (fd >= 0 && fd < MAX_FDS) {
        watchedFds[fd] = 1;
    }
    return fd;
}

int close(int fd) {
    if (!watchedFd(fd)) {
        return realClose(fd);
    }
    watchedFds[fd] = 0;
    /* Linux lets go of the descriptor even when close reports an error. */
    const int result = realClose(fd);
    if (failHere("close", EIO)) {
        return -1;
    }
    return result;
}

ssize_t read(int fd, void* buffer, size_t count) {
    if (!watchedFd(fd)) {
        return realRead(fd, buffer, count);
    }
    if (++reads == setting("CUPRENA_FAULT_TOUCH_ON_READ")) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, {978307200, 0}};
        futimens(fd, times);
    }
    if (failHere("read", EIO)) {
        return -1;
    }
    return realRead(fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count) {
    if (watchedFd(fd) && failHere("write", ENOSPC)) {
        return -1;
    }
    return realWrite(fd, buffer, count);
}

int fstat(int fd, struct stat* info) {
    if (watchedFd(fd) && failHere("fstat", EIO)) {
        return -1;
    }
    return realFstat(fd, info);
}

int stat(const char* path, struct stat* info) {
    if (watchedPath(path) && failHere("stat", EIO)) {
        return -1;
    }
    return realStat(path, info);
}

int lstat(const char* path, struct stat* info) {
    if (watchedPath(path) && failHere("lstat", EIO)) {
        return -1;
    }
    return realLstat(path, info);
}

int flock(int fd, int operation) {
    if (watchedFd(fd) && failHere("flock", ENOLCK)) {
        return -1;
    }
    return realFlock(fd, operation);
}

int fsync(int fd) {
    if (watchedFd(fd) && failHere("fsync", EIO)) {
        return -1;
    }
    return realFsync(fd);
}

off_t lseek(int fd, off_t offset, int whence) {
    if (watchedFd(fd) && failHere("lseek", EINVAL)) {
        return -1;
    }
    return realLseek(fd, offset, whence);
}

int fchmod(int fd, mode_t mode) {
    if (watchedFd(fd) && failHere("fchmod", EPERM)) {
        return -1;
    }
    return realFchmod(fd, mode);
}

ssize_t readlink(const char* path, char* buffer, size_t size) {
    if (watchedPath(path) && failHere("readlink", EIO)) {
        return -1;
    }
    return realReadlink(path, buffer, size);
}

int rename(const char* from, const char* to) {
    if (watchedPath(to) && failHere("rename", EXDEV)) {
        return -1;
    }
    return realRename(from, to);
}
