// The Android host through real JNI: a Java VM in this process, our small Java class playing the
// activity and the app class, the game running on a thread of its own.

#include "platform/host/Host.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#if DUNKAVOR_HAS_JNI && defined(DUNKAVOR_JVM_LIBRARY)

#include "platform/host/JniHost.h"
#include "platform/host/TextCodec.h"
#include "state/game_state.h"
#include "tests/engine/EngineTestSupport.h"
#include "versus/hNetworkMessage.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <dlfcn.h>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

constexpr const char* kDeviceUuid = "9f3c2a71-5b8e-4d09-a6c4-1e2f3a4b5c6d"; // what the Java class answers

// Why the test cannot run here, or "" when a JDK is installed.
std::string NoJdkReason() {
    if (std::filesystem::exists(DUNKAVOR_JVM_LIBRARY))
        return "";
    return std::string("no JDK installed here: ") + DUNKAVOR_JVM_LIBRARY +
           " is missing (install openjdk-17-jdk-headless)";
}

// The process's Java VM, made on first use (a process holds one VM) and kept to the end.
struct JavaSide {
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr; // of the thread that created the VM: the test's main thread
    jclass app = nullptr;
    std::string error; // why the VM could not be made

    static JavaSide& Get() {
        static JavaSide side = Make();
        return side;
    }

    // Calls a static String... -> void method of the Java class; fails the test on a Java exception.
    void CallStatic(const char* name, std::vector<std::string> texts = {}) {
        std::string signature = "(";
        for (size_t i = 0; i < texts.size(); ++i)
            signature += "Ljava/lang/String;";
        signature += ")V";
        jmethodID id = env->GetStaticMethodID(app, name, signature.c_str());
        ASSERT_NE(id, nullptr) << name;
        std::vector<jvalue> args(texts.size());
        for (size_t i = 0; i < texts.size(); ++i)
            args[i].l = ToJava(texts[i]);
        env->CallStaticVoidMethodA(app, id, args.data());
        if (env->ExceptionCheck()) {
            env->ExceptionDescribe();
            env->ExceptionClear();
            FAIL() << "Java exception in " << name;
        }
        for (jvalue& arg : args)
            env->DeleteLocalRef(arg.l);
    }

    // Everything the Java side received since the last call, as "method:text".
    std::vector<std::string> TakeReceived() {
        jmethodID id = env->GetStaticMethodID(app, "takeReceived", "()[Ljava/lang/String;");
        auto array = static_cast<jobjectArray>(env->CallStaticObjectMethod(app, id));
        std::vector<std::string> out;
        for (jsize i = 0; array && i < env->GetArrayLength(array); ++i) {
            auto text = static_cast<jstring>(env->GetObjectArrayElement(array, i));
            out.push_back(FromJava(text));
            env->DeleteLocalRef(text);
        }
        if (array)
            env->DeleteLocalRef(array);
        return out;
    }

private:
    // Java strings are UTF-16 (the "modified UTF-8" of NewStringUTF cannot carry every character).
    jstring ToJava(const std::string& text) {
        const std::u16string units = dk::Utf8ToUtf16(text);
        return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
    }
    std::string FromJava(jstring text) {
        std::u16string units(static_cast<size_t>(env->GetStringLength(text)), u'\0');
        env->GetStringRegion(text, 0, static_cast<jsize>(units.size()),
                             reinterpret_cast<jchar*>(units.data()));
        return dk::Utf16ToUtf8(units);
    }

    static JavaSide Make() {
        JavaSide side;
        void* library = dlopen(DUNKAVOR_JVM_LIBRARY, RTLD_NOW | RTLD_GLOBAL);
        if (!library) {
            side.error = std::string("cannot load the Java VM: ") + dlerror();
            return side;
        }
        using CreateVm = jint (*)(JavaVM**, void**, void*);
        auto create = reinterpret_cast<CreateVm>(dlsym(library, "JNI_CreateJavaVM"));
        if (!create) {
            side.error = "libjvm has no JNI_CreateJavaVM";
            return side;
        }
        std::string classPath = std::string("-Djava.class.path=") + DUNKAVOR_HOST_JAVA_CLASSES;
        std::string reduceSignals = "-Xrs"; // the VM leaves the process's signals alone
        JavaVMOption options[] = {{classPath.data(), nullptr}, {reduceSignals.data(), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        args.ignoreUnrecognized = JNI_FALSE;
        if (create(&side.vm, reinterpret_cast<void**>(&side.env), &args) != JNI_OK) {
            side.error = "JNI_CreateJavaVM failed";
            return side;
        }
        // What the VM does when it loads the game's native library.
        if (JNI_OnLoad(side.vm, nullptr) != JNI_VERSION_1_6) {
            side.error = "JNI_OnLoad did not find the app class " + std::string(dk::kJniAppClass);
            return side;
        }
        side.app = static_cast<jclass>(side.env->NewGlobalRef(side.env->FindClass(dk::kJniAppClass)));
        return side;
    }
};

// Stands in for any game behaviour a callback reaches: notes the thread and the text.
class ThreadProbe : public dk::Behaviour {
public:
    void Probe(const std::string& text) {
        texts.push_back(text);
        threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> texts;
    std::vector<std::thread::id> threads;
};

// The game on a thread of its own, as on a phone: the engine, the JNI host, the game state and the
// bridge are made, framed and destroyed there. Work is handed to it and waited for.
class GameThread {
public:
    struct World {
        std::unique_ptr<dk::Engine> engine;
        ThreadProbe* probe = nullptr;
        hDataManager* data = nullptr;
    };

    explicit GameThread(const std::string& dataDir) : m_thread([this, dataDir] { Loop(dataDir); }) {}
    ~GameThread() {
        Run([this](World&) { m_stop = true; });
        m_thread.join();
    }

    std::thread::id Id() const { return m_thread.get_id(); }

    void Run(std::function<void(World&)> work) {
        std::packaged_task<void()> task([this, work] { work(m_world); });
        std::future<void> done = task.get_future();
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_tasks.push_back(std::move(task));
        }
        m_wake.notify_one();
        done.get();
    }

    // Runs frames on the game thread until `condition` holds; false after `seconds` of real time.
    bool FrameUntil(std::function<bool(World&)> condition, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        bool met = false;
        while (!met && std::chrono::steady_clock::now() < end) {
            Run([&](World& w) {
                w.engine->Frame(1.0f / 60);
                met = condition(w);
            });
        }
        return met;
    }

private:
    void Loop(const std::string& dataDir) {
        dk::EngineConfig config;
        config.dataDir = dataDir;
        config.cacheDir = dataDir + "/cache";
        m_world.engine = std::make_unique<dk::Engine>(config);
        dk::Engine& engine = *m_world.engine;
        engine.clock().Set(dk::DateTime{2024, 5, 15, 12, 0, 0});
        dk::InstallHost(engine, std::make_shared<dk::JniHost>(engine));
        RegisterStateOperations(engine.operations());
        RegisterVersusHostOperations(engine.operations());
        engine.operations().Add<ThreadProbe>("ThreadProbe", "Probe", &ThreadProbe::Probe);
        m_world.probe = engine.CreateObject("Probe")->AddComponent<ThreadProbe>();
        m_world.data = hDataManager::getInstance(); // creates the bridge, which reports the data folder

        while (!m_stop) {
            std::packaged_task<void()> task;
            {
                std::unique_lock<std::mutex> lock(m_mutex);
                m_wake.wait(lock, [this] { return !m_tasks.empty(); });
                task = std::move(m_tasks.front());
                m_tasks.pop_front();
            }
            engine.MakeCurrent();
            task();
        }
        m_world.engine.reset(); // the host unbinds; the thread leaves the VM when it ends
    }

    World m_world;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::packaged_task<void()>> m_tasks;
    bool m_stop = false; // set and read on the game thread only
    std::thread m_thread;
};

// Each case runs in a child process of its own: the Java VM is made and dies there, and the child
// leaves with _exit, so the leak checker of sanitizer builds never walks the VM's threads (whose
// thread-local blocks it cannot read). The child's failures are printed and fail its exit code.
class JniHostRoundTrip : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string noJdk = NoJdkReason();
        if (!noJdk.empty())
            GTEST_SKIP() << noJdk;
    }
    void InChild(const std::function<void(JavaSide&)>& scenario) {
        EXPECT_EXIT(RunInChild(scenario), ::testing::ExitedWithCode(0), "");
    }
    // The child's side: runs the scenario with every failure caught, prints them to the standard
    // error (which the parent shows) and leaves with their count as the exit status.
    [[noreturn]] static void RunInChild(const std::function<void(JavaSide&)>& scenario) {
        ::testing::TestPartResultArray results;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &results);
            JavaSide& java = JavaSide::Get();
            if (java.error.empty()) {
                java.CallStatic("becomeActivity");
                java.TakeReceived();
                scenario(java);
            } else {
                ADD_FAILURE() << java.error;
            }
        }
        int failures = 0;
        for (int i = 0; i < results.size(); ++i) {
            const ::testing::TestPartResult& result = results.GetTestPartResult(i);
            if (!result.failed())
                continue;
            ++failures;
            std::fprintf(stderr, "%s:%d: %s\n", result.file_name() ? result.file_name() : "?",
                         result.line_number(), result.message());
        }
        std::fflush(stderr);
        _exit(failures == 0 ? 0 : 1);
    }
    enginetest::TempFolder folder;
};

TEST_F(JniHostRoundTrip, MessageTextsAndCallsArriveOnTheJavaSide) {
    InChild([this](JavaSide& java) {
        std::string uuid, shortUUID;
        {
            GameThread game(folder.Path());
            game.Run([&](GameThread::World& w) {
                uuid = w.data->uuid;
                shortUUID = w.data->shortUUID;
                hNetworkMessage& bridge = *hNetworkMessage::getInstance();
                bridge.JniMessage(MSG_GOALIN, 3);
                bridge.JniMessage(MSG_ACHIEVEMENT_RECORD, 7, -1234);
                bridge.JniMessageStr(MSG_GETMYPATH, "/données/한글 🏀");
                bridge.GoldLeaderBoard(5000000000LL);
                bridge.SendFilePath("");
            });
            EXPECT_EQ(java.TakeReceived(),
                      (std::vector<std::string>{
                          "GetCSMessage:118|" + folder.Path() + "|99", // the bridge is created
                          "getDeviceUuid",                             // a new game's identifier
                          "GetCSMessage:505|3|0",
                          "GetCSMessage:305|7|-1234",
                          "GetCSMessage:118|/données/한글 🏀|99",
                          "GetGoldLeaderboard:5000000000",
                          "getMyIconSavePath:" + folder.Path(),
                      }));
            EXPECT_EQ(uuid, kDeviceUuid);
            EXPECT_EQ(shortUUID, "1e2f3a4b5c6d");

            // A Java exception and a missing method are cleared and logged; the next call still works.
            bool thrownLogged = false, missingLogged = false;
            game.Run([&](GameThread::World& w) {
                hNetworkMessage::getInstance()->GoldLeaderBoard(-1);
                dk::HostOf(*w.engine).CallActivity("NoSuchMethod", "x");
                hNetworkMessage::getInstance()->JniMessage(MSG_RETRY, 0);
                thrownLogged = w.engine->log().Contains("host call failed: GetGoldLeaderboard (exception)");
                missingLogged =
                    w.engine->log().Contains("host call failed: NoSuchMethod (no such activity method)");
            });
            EXPECT_TRUE(thrownLogged);
            EXPECT_TRUE(missingLogged);
            EXPECT_EQ(java.TakeReceived(),
                      (std::vector<std::string>{"GetGoldLeaderboard:-1", "GetCSMessage:508|0|0"}));

            // Without a current activity the messages are dropped with a log line.
            java.CallStatic("leaveActivity");
            bool droppedLogged = false;
            game.Run([&](GameThread::World& w) {
                hNetworkMessage::getInstance()->JniMessage(MSG_EXIT, 0);
                droppedLogged = w.engine->log().Contains("host call dropped (no activity): GetCSMessage");
            });
            EXPECT_TRUE(droppedLogged);
            EXPECT_TRUE(java.TakeReceived().empty());
        }
    });
}

TEST_F(JniHostRoundTrip, CallbackFromAJavaThreadRunsOnTheGameThread) {
    InChild([this](JavaSide& java) {
        GameThread game(folder.Path());
        game.Run([](GameThread::World& w) { w.engine->Frame(1.0f / 60); });

        java.CallStatic("sendFromJavaThread", {"Probe", "Probe", "hello 🏀"});
        java.CallStatic("sendFromJavaThread", {"hNetworkMessage", "PlayerName", "Zoë"});

        size_t pending = 0;
        std::string nameBeforeFrame;
        game.Run([&](GameThread::World& w) {
            pending = w.engine->mailbox().Pending();
            nameBeforeFrame = w.data->sMyName;
        });
        EXPECT_EQ(pending, 2u) << "callbacks wait in the mailbox for the next frame";
        EXPECT_EQ(nameBeforeFrame, "");

        ASSERT_TRUE(game.FrameUntil(
            [](GameThread::World& w) { return !w.probe->texts.empty() && w.data->sMyName == "Zoë"; }));
        std::vector<std::string> texts;
        std::vector<std::thread::id> threads;
        game.Run([&](GameThread::World& w) {
            texts = w.probe->texts;
            threads = w.probe->threads;
        });
        EXPECT_EQ(texts, std::vector<std::string>{"hello 🏀"});
        ASSERT_EQ(threads.size(), 1u);
        EXPECT_EQ(threads[0], game.Id()) << "delivered on the game thread";
        EXPECT_NE(threads[0], std::this_thread::get_id());
    });
}

TEST_F(JniHostRoundTrip, CallbacksBeforeTheGameStartsAreKeptForIt) {
    InChild([this](JavaSide& java) {
        java.CallStatic("sendFromJavaThread", {"hNetworkMessage", "NativeNationAndLanguage", "kr|1"});
        GameThread game(folder.Path());
        EXPECT_TRUE(game.FrameUntil(
            [](GameThread::World& w) { return w.data->sNation == "kr" && w.data->iLanguageCode == 1; }));
    });
}

} // namespace

#else

TEST(JniHostRoundTrip, NeedsAJdk) {
    GTEST_SKIP() << "no JDK installed at build time: the JNI host and its Java test class were not built "
                    "(install openjdk-17-jdk-headless and configure again)";
}

#endif
