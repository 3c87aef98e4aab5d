/*
 * Connects the game to the Java side of an Android app through JNI. LoadJniHost stores the VM and
 * app class and registers two natives; building a JniHost then binds an engine to them. Texts from
 * Java are posted to that engine, or queued while none is bound. Calls from the game get an
 * environment for the current thread, take local references under the mutex, and call Java with
 * the mutex released. Java exceptions are cleared and logged, so a failed call ends as a log line
 * or an empty answer.
 */
#include "platform/host/JniHost.h"

#if DUNKAVOR_HAS_JNI

#include "platform/engine/Engine.h"
#include "platform/host/TextCodec.h"

#include <deque>
#include <mutex>

namespace dk {

namespace {

constexpr const char* kTextSignature = "(Ljava/lang/String;)V"; // a method (String) -> void

// Holds plain strings because Java's references are valid only during the native call, while a
// queued entry waits until an engine is bound.
struct EarlyCallback {
    std::string objectName, method, text;
};

// What the Java side and the game share. Natives run on Java threads, host calls on the game
// thread; the mutex guards every field.
struct JniShared {
    std::mutex mutex;
    JavaVM* vm = nullptr;
    jclass appClass = nullptr;  // global reference, taken in JNI_OnLoad where the app's class loader works
    jobject activity = nullptr; // global reference, set by nativeSetActivity
    Engine* engine = nullptr;   // the bound JniHost's engine
    std::deque<EarlyCallback> early;
    size_t earlyDropped = 0;
};

// Built on first use, so it is ready whenever the library's load hook or a Java thread first needs
// it.
JniShared& Shared() {
    static JniShared shared;
    return shared;
}

// Detaches a thread that this module attached, when the thread ends.
struct ThreadDetacher {
    JavaVM* vm;
    // The VM requires an attached native thread to detach before it exits. Threads that Java
    // already knew never get this object, so they are not detached here.
    ~ThreadDetacher() { vm->DetachCurrentThread(); }
};

// Goes through UTF-16 because JNI's own UTF-8 functions use a modified form that encodes
// characters beyond U+FFFF, such as emoji, differently.
jstring ToJava(JNIEnv* env, const std::string& text) {
    const std::u16string units = Utf8ToUtf16(text);
    return env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
}

std::string FromJava(JNIEnv* env, jstring text) {
    if (!text)
        return "";
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<size_t>(length), u'\0');
    // Copies the characters into our buffer, so nothing has to be released afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    return Utf16ToUtf8(units);
}

// The argument is a local reference that ends with this call, so a global one is kept. The former
// one is deleted first to avoid a leak, and passing null just clears the activity.
void JNICALL NativeSetActivity(JNIEnv* env, jclass, jobject activity) {
    JniShared& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.activity)
        env->DeleteGlobalRef(shared.activity);
    shared.activity = activity ? env->NewGlobalRef(activity) : nullptr;
}

void JNICALL NativeSendMessage(JNIEnv* env, jclass, jstring objectName, jstring method, jstring text) {
    // Converted before the lock is taken, so the mutex isn't held during the JNI string work.
    EarlyCallback callback{FromJava(env, objectName), FromJava(env, method), FromJava(env, text)};
    JniShared& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // The lock is held across the test and the post, so ~JniHost can't unbind the engine in
    // between. Posting only queues the work; no game code runs under the mutex.
    if (shared.engine) {
        DeliverHostCallback(*shared.engine, callback.objectName, callback.method, callback.text);
    } else if (shared.early.size() < kMaxEarlyCallbacks) {
        shared.early.push_back(std::move(callback));
    } else {
        // A full queue keeps the oldest callbacks and drops the newest; the count is logged when a
        // host is built.
        ++shared.earlyDropped;
    }
}

// Names and signatures must match the native methods declared in the Java class exactly, or
// registration fails and the library doesn't load.
const JNINativeMethod kNatives[] = {
    {const_cast<char*>("nativeSetActivity"), const_cast<char*>("(Ljava/lang/Object;)V"),
     reinterpret_cast<void*>(&NativeSetActivity)},
    {const_cast<char*>("nativeSendMessage"),
     const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
     reinterpret_cast<void*>(&NativeSendMessage)},
};

// The JDK's header takes the new thread's environment as void**, Android's as JNIEnv**.
template <typename Vm>
jint AttachThread(Vm* vm, JNIEnv** env, JavaVMAttachArgs* args) {
    // The choice is made at compile time. It has to sit in a template, since only there is the
    // branch that doesn't fit the header left uncompiled.
    if constexpr (requires { vm->AttachCurrentThread(env, args); })
        return vm->AttachCurrentThread(env, args);
    else
        return vm->AttachCurrentThread(reinterpret_cast<void**>(env), args);
}

} // namespace

bool LoadJniHost(JavaVM* vm) {
    JNIEnv* env = nullptr;
    if (!vm || vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        return false;
    jclass found = env->FindClass(kJniAppClass);
    if (!found) {
        // A failed lookup leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        return false;
    }
    const bool registered =
        env->RegisterNatives(found, kNatives, static_cast<jint>(sizeof(kNatives) / sizeof(kNatives[0]))) ==
        JNI_OK;
    if (!registered) {
        env->ExceptionClear();
        env->DeleteLocalRef(found);
        return false;
    }
    JniShared& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    if (shared.appClass)
        env->DeleteGlobalRef(shared.appClass);
    // The global reference keeps the class usable from other threads and after this call; the
    // local one is valid for neither.
    shared.appClass = static_cast<jclass>(env->NewGlobalRef(found));
    shared.vm = vm;
    env->DeleteLocalRef(found);
    return true;
}

void UnloadJniHost() {
    JniShared& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    JNIEnv* env = nullptr;
    // The references can be deleted only with an environment for this thread. Without one they are
    // just forgotten, and the pointers below are cleared either way.
    if (shared.vm && shared.vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK) {
        if (shared.appClass)
            env->DeleteGlobalRef(shared.appClass);
        if (shared.activity)
            env->DeleteGlobalRef(shared.activity);
    }
    shared.appClass = nullptr;
    shared.activity = nullptr;
    shared.vm = nullptr;
}

bool JniHost::Loaded() {
    JniShared& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    return shared.vm && shared.appClass;
}

JniHost::JniHost(Engine& engine) : m_engine(engine) {
    JniShared& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    shared.engine = &engine;
    // Queued callbacks are posted in order of arrival while the lock is held, so one arriving now
    // from a Java thread can't overtake them.
    for (const EarlyCallback& callback : shared.early)
        DeliverHostCallback(engine, callback.objectName, callback.method, callback.text);
    shared.early.clear();
    if (shared.earlyDropped > 0)
        engine.log().Write("host: " + std::to_string(shared.earlyDropped) +
                           " callbacks arrived before the game started and were dropped");
    shared.earlyDropped = 0;
}

JniHost::~JniHost() {
    JniShared& shared = Shared();
    std::lock_guard<std::mutex> lock(shared.mutex);
    // A host built later for another engine may already have taken the binding, which must then
    // stay. Once unbound, new callbacks are queued again.
    if (shared.engine == &m_engine)
        shared.engine = nullptr;
}

// Returns the calling thread's environment, attaching the thread if needed, or null without a VM.
// The VM pointer is copied out so that attaching happens without the mutex.
JNIEnv* JniHost::Env() {
    JavaVM* vm = nullptr;
    {
        JniShared& shared = Shared();
        std::lock_guard<std::mutex> lock(shared.mutex);
        vm = shared.vm;
    }
    if (!vm)
        return nullptr;
    JNIEnv* env = nullptr;
    const jint state = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    if (state == JNI_OK)
        return env;
    if (state != JNI_EDETACHED)
        return nullptr;
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("dunkavor-game"), nullptr};
    if (AttachThread(vm, &env, &args) != JNI_OK)
        return nullptr;
    // Built once per thread, right after a successful attach. Later calls on this thread find it
    // attached and return earlier.
    thread_local ThreadDetacher detacher{vm};
    return env;
}

// Accepts a null environment, so callers can pass the result of Env unchecked and test only the
// class. The result is a new local reference the caller must delete; it stays valid even if
// UnloadJniHost drops the global one meanwhile.
jclass JniHost::AppClassFor(JNIEnv* env, const std::string& method) {
    jclass appClass = nullptr;
    if (env) {
        JniShared& shared = Shared();
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (shared.appClass)
            appClass = static_cast<jclass>(env->NewLocalRef(shared.appClass));
    }
    if (!appClass)
        m_engine.log().Write("host call dropped (no Java VM): " + method);
    return appClass;
}

// Must directly follow the method lookup: a failed lookup leaves its exception pending, and the
// first check here clears it.
void JniHost::PassText(JNIEnv* env, jmethodID id, const std::string& method, const char* owner,
                       const std::string& text, const std::function<void(jstring)>& call) {
    if (CheckException(env, method + " (no such " + owner + " method)") || !id)
        return;
    jstring argument = ToJava(env, text);
    call(argument);
    CheckException(env, method + " (exception)");
    env->DeleteLocalRef(argument);
}

// Returns true when an exception was pending, which means the result of the preceding JNI call
// must not be used.
bool JniHost::CheckException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    m_engine.log().Write("host call failed: " + what);
    return true;
}

void JniHost::CallActivity(const std::string& method, const std::string& text) {
    JNIEnv* env = Env();
    if (!env) {
        m_engine.log().Write("host call dropped (no Java VM): " + method);
        return;
    }
    // The mutex is released before Java runs. The Java method may call nativeSendMessage on this
    // same thread, and locking the mutex a second time would deadlock.
    jobject activity = nullptr;
    {
        JniShared& shared = Shared();
        std::lock_guard<std::mutex> lock(shared.mutex);
        if (shared.activity)
            activity = env->NewLocalRef(shared.activity);
    }
    if (!activity) {
        m_engine.log().Write("host call dropped (no activity): " + method);
        return;
    }
    // Uses the object's runtime class, so methods of the app's own activity subclass are found.
    jclass type = env->GetObjectClass(activity);
    jmethodID id = env->GetMethodID(type, method.c_str(), kTextSignature);
    PassText(env, id, method, "activity", text,
             [&](jstring argument) { env->CallVoidMethod(activity, id, argument); });
    // Local references are freed by hand because a natively attached thread doesn't return to
    // Java, where they would be released; they would pile up with each call.
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(activity);
}

std::string JniHost::CallApp(const std::string& method) {
    JNIEnv* env = Env();
    jclass appClass = AppClassFor(env, method);
    if (!appClass)
        return "";
    std::string answer;
    jmethodID id = env->GetStaticMethodID(appClass, method.c_str(), "()Ljava/lang/String;");
    if (!CheckException(env, method + " (no such app method)") && id) {
        auto result = static_cast<jstring>(env->CallStaticObjectMethod(appClass, id));
        // A Java null becomes an empty text in FromJava, so callers can't tell it from a failed
        // call.
        if (!CheckException(env, method + " (exception)"))
            answer = FromJava(env, result);
        if (result)
            env->DeleteLocalRef(result);
    }
    env->DeleteLocalRef(appClass);
    return answer;
}

void JniHost::CallAppWithText(const std::string& method, const std::string& text) {
    JNIEnv* env = Env();
    jclass appClass = AppClassFor(env, method);
    if (!appClass)
        return;
    jmethodID id = env->GetStaticMethodID(appClass, method.c_str(), kTextSignature);
    PassText(env, id, method, "app", text,
             [&](jstring argument) { env->CallStaticVoidMethod(appClass, id, argument); });
    env->DeleteLocalRef(appClass);
}

} // namespace dk

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // Returning JNI_ERR makes the VM refuse the library, so a missing app class shows up at load
    // time.
    return dk::LoadJniHost(vm) ? JNI_VERSION_1_6 : JNI_ERR;
}

extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM*, void*) {
    dk::UnloadJniHost();
}

#endif // DUNKAVOR_HAS_JNI
