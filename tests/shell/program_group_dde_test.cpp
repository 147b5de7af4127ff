// The Program Manager conversation against a stand-in server for "PROGMAN" on
// a thread of its own: which commands arrive, in which order and form, and
// what the client does when the server refuses or is slow. DDE needs windows,
// so this program runs on an X screen (tests/scripts/35-program-group.sh).
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "shell/program_group.h"

namespace {

// How the stand-in answers the execute transactions, in arrival order.
struct Answer {
  // The callback sleeps this long before it answers; 11000 lies past the ten seconds the slow test
  // names, 3000 within them.
  DWORD delayMs;
  // False answers with DDE_FNOTPROCESSED, true with DDE_FACK.
  bool accept;
};

struct Received {
  // Text up to the first zero byte, so the terminator is not part of it.
  std::string command;
  DWORD size;  // bytes in the data handle, terminating zero included
};

// The state shared by the server thread's callback and the test thread: `lock` guards `received`,
// and `finished` is atomic so the test can poll it without the lock.
struct Server {
  std::vector<Answer> answers;
  std::mutex lock;
  std::vector<Received> received;
  std::atomic<int> finished{0};  // execute transactions answered so far
  DWORD instance = 0;
  HSZ service = nullptr;
};

Server* activeServer;

HDDEDATA CALLBACK serverCallback(UINT type, UINT, HCONV, HSZ topic, HSZ, HDDEDATA data, ULONG_PTR,
                                 ULONG_PTR) {
  Server& server = *activeServer;
  switch (type) {
    case XTYP_CONNECT:
      // A connect is accepted only when its topic equals the registered "PROGMAN" string handle.
      return reinterpret_cast<HDDEDATA>(
          static_cast<INT_PTR>(DdeCmpStringHandles(topic, server.service) == 0));
    case XTYP_EXECUTE: {
      Received item;
      // With no buffer, DdeGetData returns the byte count, which sizes the copy below.
      item.size = DdeGetData(data, nullptr, 0, 0);
      std::string text(item.size, '\0');
      DdeGetData(data, reinterpret_cast<LPBYTE>(text.data()), item.size, 0);
      // `c_str()` stops at the first zero, while `size` keeps the raw count, so the test can
      // compare the two (size = length + 1).
      item.command = text.c_str();
      size_t index;
      {
        std::lock_guard<std::mutex> guard(server.lock);
        // The index is taken under the lock, so the scripted answers go to commands in arrival
        // order.
        index = server.received.size();
        server.received.push_back(item);
      }
      // Transactions beyond the script are accepted at once.
      Answer answer = index < server.answers.size() ? server.answers[index] : Answer{0, true};
      // The sleep is outside the lock, so `received()` returns while an answer is still pending.
      Sleep(answer.delayMs);
      // Counted after the delay, just before the reply, which is the moment the slow test waits
      // for.
      ++server.finished;
      return reinterpret_cast<HDDEDATA>(
          static_cast<INT_PTR>(answer.accept ? DDE_FACK : DDE_FNOTPROCESSED));
    }
    default:
      return nullptr;
  }
}

// Runs the stand-in on its own thread for the life of the object.
class StandInProgman {
 public:
  // The constructor blocks until the service is registered, so the client's connect finds it.
  explicit StandInProgman(std::vector<Answer> answers) {
    server_.answers = std::move(answers);
    activeServer = &server_;
    std::atomic<bool> ready{false};
    thread_ = std::thread([this, &ready] {
      // Written before `ready`, so the destructor's WM_QUIT reaches this thread.
      threadId_ = GetCurrentThreadId();
      DdeInitializeA(&server_.instance, serverCallback, APPCLASS_STANDARD, 0);
      server_.service = DdeCreateStringHandleA(server_.instance, "PROGMAN", CP_WINANSI);
      DdeNameService(server_.instance, server_.service, nullptr, DNS_REGISTER);
      ready = true;
      MSG message;
      while (GetMessageA(&message, nullptr, 0, 0) > 0) DispatchMessageA(&message);
      // Reached once WM_QUIT ends the loop; unregistering and freeing happen on the thread that
      // initialized the instance.
      DdeNameService(server_.instance, server_.service, nullptr, DNS_UNREGISTER);
      DdeFreeStringHandle(server_.instance, server_.service);
      DdeUninitialize(server_.instance);
    });
    while (!ready) Sleep(10);
  }
  ~StandInProgman() {
    PostThreadMessageA(threadId_, WM_QUIT, 0, 0);
    thread_.join();
    activeServer = nullptr;
  }
  std::vector<Received> received() {
    std::lock_guard<std::mutex> guard(server_.lock);
    return server_.received;
  }
  int finished() const { return server_.finished; }

 private:
  Server server_;
  std::thread thread_;
  DWORD threadId_ = 0;
};

const char GroupCommand[] = "[CreateGroup(Tarnivole)]";
// A program path with blanks arrives quoted; without blanks it arrives bare.
const char QuotedItem[] = "[AddItem(\"C:\\Program Files\\Tarnivole\\QVTX.EXE\",Tarnivole)]";

TEST(ProgramGroupConversation, GroupThenItemArriveAsZeroTerminatedText) {
  StandInProgman progman({});
  EXPECT_EQ(registerProgramGroup("C:\\Program Files\\Tarnivole\\"), GroupMade);
  std::vector<Received> received = progman.received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[0].command, GroupCommand);
  EXPECT_EQ(received[1].command, QuotedItem);
  for (const Received& item : received) EXPECT_EQ(item.size, item.command.size() + 1);
}

TEST(ProgramGroupConversation, RefusedGroupCommandSendsNoItem) {
  StandInProgman progman({{0, false}});
  EXPECT_EQ(registerProgramGroup("D:\\TOOLS\\"), GroupNotWritten);
  std::vector<Received> received = progman.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].command, GroupCommand);
}

TEST(ProgramGroupConversation, GroupCommandSlowerThanTenSecondsSendsNoItem) {
  StandInProgman progman({{11000, true}});
  EXPECT_EQ(registerProgramGroup("D:\\TOOLS\\"), GroupNotWritten);
  while (progman.finished() < 1) Sleep(50);
  // Any item sent after the late answer would have arrived within this time.
  Sleep(200);
  std::vector<Received> received = progman.received();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].command, GroupCommand);
}

TEST(ProgramGroupConversation, GroupCommandAnsweredWithinTenSecondsStillGetsItem) {
  StandInProgman progman({{3000, true}});
  registerProgramGroup("D:\\TOOLS\\");
  std::vector<Received> received = progman.received();
  ASSERT_EQ(received.size(), 2u);
  EXPECT_EQ(received[1].command, "[AddItem(D:\\TOOLS\\QVTX.EXE,Tarnivole)]");
}

// Four commands show that each call opens a conversation of its own.
TEST(ProgramGroupConversation, SecondCallInTheSameRunConnectsAgain) {
  StandInProgman progman({});
  registerProgramGroup("D:\\A\\");
  registerProgramGroup("D:\\B\\");
  std::vector<Received> received = progman.received();
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[3].command, "[AddItem(D:\\B\\QVTX.EXE,Tarnivole)]");
}

}  // namespace
