// A JACK server of the tests' own, and the environment of one test: the
// tests of the sound output on JACK start a server under a name of their own
// and point the program's output at it.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

// A JACK server of our own on the dummy driver, as a child process: started
// by Start (false where jackd is not installed or does not come up), ended
// by Stop or at the end of the scope.
class OwnJackServer {
 public:
  ~OwnJackServer() { Stop(); }
  bool Start(const std::string& name) {
    if (std::system("command -v jackd >/dev/null 2>&1") != 0) return false;
    name_ = name;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      const int null = ::open("/dev/null", O_RDWR);
      ::dup2(null, 0), ::dup2(null, 1), ::dup2(null, 2);
      ::execlp("jackd", "jackd", "-n", name.c_str(), "-r", "-d", "dummy", "-r", "44100", "-p", "256",
               static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return true;
  }
  bool Running() { return pid_ > 0 && ::waitpid(pid_, nullptr, WNOHANG) == 0; }
  // Sends the server a signal (SIGSTOP: a server that hangs).
  void Signal(int sig) {
    if (pid_ > 0) ::kill(pid_, sig);
  }
  void Stop() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGCONT);  // a stopped server would not end
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
    RemoveSemaphores();
  }

 private:
  // A server that is ended while its clients are still there leaves their
  // semaphores in /dev/shm ("jack_sem.<uid>_<server>_<client>"): they go
  // with it, so that runs of the tests do not pile them up.
  void RemoveSemaphores() const {
    const std::string mark = "_" + name_ + "_";
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/shm", ec)) {
      const std::string file = e.path().filename().string();
      if (file.rfind("jack_sem.", 0) == 0 && file.find(mark) != std::string::npos)
        std::filesystem::remove(e.path(), ec);
    }
  }

  pid_t pid_ = -1;
  std::string name_;
};

// The environment of one test, as it was before.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() { had_ ? ::setenv(name_, old_.c_str(), 1) : ::unsetenv(name_); }

 private:
  const char* name_;
  std::string old_;
  bool had_ = false;
};

