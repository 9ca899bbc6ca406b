/*
 * Runs a piece of work under another user's rights in a forked child and brings its bytes back
 * through a pipe.
 */
#include "tests/support/OtherUser.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

uid_t OtherUser() {
    return geteuid() == 0 ? 65534 : geteuid();
}

std::optional<QByteArray> RunAsUser(uid_t AUser, const std::function<QByteArray()> &AWork) {
    int report[2];
    if (pipe(report) != 0)
        return std::nullopt;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return std::nullopt;
    }
    if (child == 0) {
        close(report[0]);
        // The groups go first, since after setuid the process may no longer change them.
        if (geteuid() != AUser &&
            (setgroups(0, nullptr) != 0 || setgid(AUser) != 0 || setuid(AUser) != 0))
            _exit(2);
        const QByteArray bytes = AWork();
        const ssize_t written = write(report[1], bytes.constData(), size_t(bytes.size()));
        // _exit skips the exit handlers and buffered output inherited from the parent.
        _exit(written == bytes.size() ? 0 : 1);
    }
    // While the parent held this end open, its read would never see the end.
    close(report[1]);
    QByteArray bytes;
    char buffer[4096];
    for (ssize_t n; (n = read(report[0], buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, n);
    close(report[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return bytes;
}
