package app.yarrowbit.game;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

/**
 * Loads the game's JNI channel into a real JVM and drives every command and
 * answer of the host bridge through it. Exits 1 on the first mismatch.
 */
public final class HostRoundTrip {
    static final String PROFILE_NAME = "Zoë \uD83C\uDF88 李";

    /** Sends every command through the facade, with recording callbacks. */
    static native void sendEveryCommand();
    /** What the callbacks received so far, one entry a call. */
    static native String[] callbackCalls();
    static native boolean haveVideo();
    static native String profileName();
    /** Runs the game's main-thread tasks. */
    static native void runMainThreadTasks();
    /** JAVA_Call_Common itself, with its reply. */
    static native String callCommon(String command, String argument);

    private static int failures = 0;

    private static void check(boolean ok, String what) {
        if (!ok) {
            System.err.println("FAILED: " + what);
            failures++;
        }
    }

    private static void expectEqual(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + ": expected <" + expected + "> but got <" + actual + ">");
    }

    public static void main(String[] args) {
        System.loadLibrary("yb_services_jvm");

        GameActivity.javaCallBackCommon("vidRequestcb", "1");
        check(!haveVideo(), "an answer before any facade call is dropped");

        new GameActivity().nativeStartup();
        sendEveryCommand();
        List<String> sent = new ArrayList<>();
        for (String[] command : GameActivity.commands) {
            sent.add(command[0] + " " + command[1]);
        }
        expectEqual(Arrays.asList(
                "vidRequest ",
                "javaPlayVid ",
                "fbShare Title|Text ü|http://pics/share.png",
                "FacebookLogin ",
                "FacebookRealPic 0|alice",
                "FacebookRealPic 1|bob",
                "fbInviteFriends ",
                "reviewUs ",
                "reviewUsGooglestore ",
                "initTD ",
                "traceSimpleEvent 拥有了3个皮肤",
                "traceSimpleEvent ",
                "preloadMiniGame ",
                "miniGame 2"), sent, "commands");

        GameActivity.javaCallBackCommon("vidRequestcb", "1");
        check(haveVideo(), "vidRequestcb 1 makes a video ready");
        GameActivity.javaCallBackCommon("vidRequestcb", "0");
        check(!haveVideo(), "vidRequestcb 0 makes none ready");
        GameActivity.javaCallBackCommon("playVidcb", "1");
        GameActivity.javaCallBackCommon("playVidcb", "1");
        GameActivity.javaCallBackCommon("invitecb", "2");
        GameActivity.javaCallBackCommon("showMiniIconCallback", "1");
        GameActivity.javaCallBackCommon("closeMiniIconCallback", "0");
        GameActivity.javaCallBackCommon("picRealcb", "1|null");
        GameActivity.javaCallBackCommon("unknownAnswer", "1");
        GameActivity.javaCallBackCommon(null, null);
        // Accepted by the host, but no ranking server is set: the login request fails.
        GameActivity.javaCallBackCommon("fbLogincb",
                "1|token|{\"id\":\"9\",\"name\":\"" + PROFILE_NAME + "\",\"picture\":{\"data\":{\"url\":\"null\"}}}");
        // A second answer to the same login is ignored.
        GameActivity.javaCallBackCommon("fbLogincb", "0");
        runMainThreadTasks();
        expectEqual(Arrays.asList(
                "video 1",
                "invite true",
                "preload true",
                "promotion false",
                "login false"), Arrays.asList(callbackCalls()), "callbacks");
        expectEqual(PROFILE_NAME, profileName(), "profile name through both conversions");

        expectEqual("reply:echo:ü \uD83C\uDF88", callCommon("echo", "ü \uD83C\uDF88"), "the host's reply");
        expectEqual("", callCommon("nullReply", ""), "a null reply");
        expectEqual("", callCommon("notAString", ""), "a reply that is no string");
        expectEqual("", callCommon("throw", ""), "a host that throws");

        if (failures > 0) {
            System.exit(1);
        }
        System.out.println("host round trip: every command and answer passed");
    }

    private HostRoundTrip() {}
}
