package app.yarrowbit.game;

import java.util.ArrayList;
import java.util.List;

/** Stands in for the host activity: records every command the game sends. */
public class GameActivity {
    /** Each command as {name, argument}, in the order received. */
    static final List<String[]> commands = new ArrayList<>();

    public static Object jniCallCommon(String command, String argument) {
        commands.add(new String[] {command, argument});
        switch (command) {
            case "throw":
                throw new IllegalStateException("the host failed");
            case "nullReply":
                return null;
            case "notAString":
                return Integer.valueOf(7);
            default:
                return "reply:" + command + ":" + argument;
        }
    }

    /** The host's answers to the game. */
    public static native void javaCallBackCommon(String command, String payload);

    /** Called once when the activity starts. */
    public native void nativeStartup();
}
