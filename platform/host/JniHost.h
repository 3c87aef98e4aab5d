#pragma once

// The Android host: the game reaches the Java side of the app through JNI, and the Java side hands
// host callbacks back through two native methods. Built only when a JDK's jni.h was found
// (DUNKAVOR_HAS_JNI).
//
// The Java side, as the game relies on it:
//
//   package com.quenzal.basketball;
//   public class Dunkavor {                       // the app class
//       public static String getDeviceUuid();     // 8-4-4-4-12 identifier
//       public static void getMyIconSavePath(String dataFolder);
//       public static String getNetworkCountryIso(); // the telephony service's, "" without one
//       // natives registered by JNI_OnLoad:
//       static native void nativeSetActivity(Object activity);  // the current activity, or null
//       static native void nativeSendMessage(String objectName, String methodName, String text);
//   }
//   // and the current activity has: public void GetCSMessage(String), GetGoldLeaderboard(String),
//   // mySavedGameSave(String).
//
// nativeSendMessage may be called from any Java thread: the callback is posted into the bound
// engine's mailbox and runs on the game thread at the start of its next frame. Callbacks that
// arrive before a JniHost is bound are kept (up to kMaxEarlyCallbacks) and posted when it binds.

#if DUNKAVOR_HAS_JNI

#include "platform/host/Host.h"

#include <cstddef>
#include <functional>
#include <jni.h>
#include <string>

namespace dk {

// The app class, in JNI notation.
inline constexpr const char* kJniAppClass = "com/quenzal/basketball/Dunkavor";
inline constexpr size_t kMaxEarlyCallbacks = 256;

class JniHost : public Host {
public:
    // Binds `engine` as the receiver of the Java side's callbacks (one engine at a time; a newer
    // JniHost takes over). JNI_OnLoad must have run; until it has, calls are logged and dropped.
    explicit JniHost(Engine& engine);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Calls the current activity's method (String) -> void. Attaches the calling thread when needed.
    void CallActivity(const std::string& method, const std::string& text) override;
    // Calls the app class's static method () -> String; "" when it fails.
    std::string CallApp(const std::string& method) override;
    // Calls the app class's static method (String) -> void.
    void CallAppWithText(const std::string& method, const std::string& text) override;

    // True once JNI_OnLoad has found the app class and registered the natives.
    static bool Loaded();

private:
    JNIEnv* Env(); // this thread's, attaching it when needed; null without a VM
    // A local reference to the app class, or null (logged as a dropped call of `method`).
    jclass AppClassFor(JNIEnv* env, const std::string& method);
    // Hands `text` as a Java string to `call`, which runs the (String) -> void method `id` of `owner`
    // ("activity", "app"); a missing method and an exception are logged.
    void PassText(JNIEnv* env, jmethodID id, const std::string& method, const char* owner,
                  const std::string& text, const std::function<void(jstring)>& call);
    bool CheckException(JNIEnv* env, const std::string& what);

    Engine& m_engine;
};

// What JNI_OnLoad does: remembers the VM, finds the app class and registers its natives.
// Returns false (with the Java exception cleared) when the class or a native is missing.
bool LoadJniHost(JavaVM* vm);
// Forgets the VM and releases the references taken by LoadJniHost.
void UnloadJniHost();

} // namespace dk

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* reserved);
extern "C" JNIEXPORT void JNICALL JNI_OnUnload(JavaVM* vm, void* reserved);

#endif // DUNKAVOR_HAS_JNI
