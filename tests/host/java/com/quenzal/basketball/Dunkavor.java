package com.quenzal.basketball;

import java.util.ArrayList;
import java.util.List;

// Plays the app's Java side for the JNI host test: an instance is the current activity, the static
// methods are the app class. Every call the game makes is recorded as "method:text".
public class Dunkavor {
    private static final List<String> received = new ArrayList<>();

    private static synchronized void record(String entry) {
        received.add(entry);
    }

    public static synchronized String[] takeReceived() {
        String[] all = received.toArray(new String[0]);
        received.clear();
        return all;
    }

    // --- the activity ---
    public void GetCSMessage(String text) {
        record("GetCSMessage:" + text);
    }

    public void GetGoldLeaderboard(String text) {
        record("GetGoldLeaderboard:" + text);
        if (text.equals("-1")) {
            throw new IllegalStateException("the leaderboard refuses negative totals");
        }
    }

    public void mySavedGameSave(String text) {
        record("mySavedGameSave:" + text);
    }

    // --- the app class ---
    public static String getDeviceUuid() {
        record("getDeviceUuid");
        return "9f3c2a71-5b8e-4d09-a6c4-1e2f3a4b5c6d";
    }

    public static void getMyIconSavePath(String path) {
        record("getMyIconSavePath:" + path);
    }

    // --- registered by the game's JNI_OnLoad ---
    static native void nativeSetActivity(Object activity);

    static native void nativeSendMessage(String objectName, String methodName, String text);

    // --- test drivers ---
    public static void becomeActivity() {
        nativeSetActivity(new Dunkavor());
    }

    public static void leaveActivity() {
        nativeSetActivity(null);
    }

    // Sends one host callback from a thread of its own, as a platform service would.
    public static void sendFromJavaThread(String objectName, String methodName, String text)
            throws InterruptedException {
        Thread sender = new Thread(() -> nativeSendMessage(objectName, methodName, text), "host-callback");
        sender.start();
        sender.join();
    }
}
