#include "platform/WebBrowser.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace karvelo {

// The opener runs as a grandchild that the system adopts, so no process
// of the program waits for the browser or leaves a zombie behind.
bool OpenInWebBrowser(const std::string& url) {
    char opener[] = "xdg-open";
    char* const argv[] = {opener, const_cast<char*>(url.c_str()), nullptr};
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0)
        return false;
    const pid_t child = fork();
    if (child < 0) {
        close(ready[0]);
        close(ready[1]);
        return false;
    }
    if (child == 0) {
        setsid();
        if (fork() == 0) {
            execvp(opener, argv);
            const char failed = 1; // only reached when the opener is missing
            (void)!write(ready[1], &failed, 1);
        }
        _exit(0);
    }
    close(ready[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    char failed = 0;
    const bool started = read(ready[0], &failed, 1) == 0;
    close(ready[0]);
    return started;
}

} // namespace karvelo
