package app.yarrowbit.game;

/**
 * The host activity as the game library sees it: the class whose natives the
 * library exports and whose static methods it calls. It holds no Android type,
 * so it compiles and runs in any JVM; a real activity owns a {@link GameHost},
 * which owns one of these.
 *
 * <p>Every native, and every answer through {@link #javaCallBackCommon}, must
 * come on the thread that called {@link #nativeStartup} (on Android, the main
 * thread); a call from another thread is refused. A refused call returns false
 * (or {@link #FRAME_REFUSED}), writes one log line and changes nothing.
 */
public class GameActivity {
    /** Touch phases for {@link #nativeTouch}. */
    public static final int TOUCH_BEGAN = 0;
    public static final int TOUCH_MOVED = 1;
    public static final int TOUCH_ENDED = 2;
    public static final int TOUCH_CANCELLED = 3;

    /** Answers of {@link #nativeFrame}. */
    public static final int FRAME_REFUSED = 0;
    /** The frame ran and its pixels are in the array. */
    public static final int FRAME_DRAWN = 1;
    /** The game has ended: the activity should finish. */
    public static final int FRAME_ENDED = 2;

    /** What the library asks of the host's Java side besides the sound. */
    public interface Services {
        /**
         * A command of the host bridge (rewarded videos, login, sharing...).
         * Answers go back later through {@link #javaCallBackCommon}.
         *
         * @return a reply, which the game ignores; may be null
         */
        String command(String name, String argument);

        /** Whether the screen is to stay on while the game shows. */
        void keepScreenOn(boolean on);
    }

    private static volatile Services services;
    private static volatile Effects effects;

    /** Where the library's calls go from now on; either may be null. */
    static void connect(Services services, Effects effects) {
        GameActivity.services = services;
        GameActivity.effects = effects;
    }

    // Called by the library.

    public static Object jniCallCommon(String command, String argument) {
        Services to = services;
        return to == null ? null : to.command(command, argument);
    }

    static void keepScreenOn(boolean on) {
        Services to = services;
        if (to != null) {
            to.keepScreenOn(on);
        }
    }

    static void loadEffect(String file) {
        Effects to = effects;
        if (to != null) {
            to.load(file);
        }
    }

    static void playEffect(int id, String file, boolean loop, float pitch, float pan, float gain) {
        Effects to = effects;
        if (to != null) {
            to.play(id, file, loop, pitch, pan, gain);
        }
    }

    static void stopEffect(int id) {
        Effects to = effects;
        if (to != null) {
            to.stop(id);
        }
    }

    static void stopAllEffects() {
        Effects to = effects;
        if (to != null) {
            to.stopAll();
        }
    }

    static void setEffectsVolume(float volume) {
        Effects to = effects;
        if (to != null) {
            to.setVolume(volume);
        }
    }

    // Called by the host.

    /** The start-up hook: once a process, before everything else. */
    public native void nativeStartup();

    /** A host answer to a bridge command. */
    public static native void javaCallBackCommon(String command, String payload);

    /**
     * Names the directories and the frame tick, once, after start-up.
     *
     * @param resources where the package files (ui, fonts, music...) were unpacked
     * @param settings where the settings store lives; made when missing
     * @param framesPerSecond the display's refresh rate: each frame advances whole ticks of it
     * @param language the device's language as two letters, or empty
     * @param seed seeds every random draw of the run
     */
    static native boolean nativeConfigure(
            String resources, String settings, float framesPerSecond, String language, int seed);

    /** Names the drawing size in pixels; the first call launches the game. */
    static native boolean nativeSurface(int width, int height);

    /**
     * Runs one frame and copies it into {@code pixels}: width × height Java
     * ARGB colours (0xAARRGGBB, alpha 255), row after row from the top-left,
     * as Bitmap.setPixels and BufferedImage.setRGB take them.
     *
     * @param frameTimeNanos the frame's time on the host's monotonic clock (Choreographer's frame time)
     * @return {@link #FRAME_DRAWN}, {@link #FRAME_ENDED} or {@link #FRAME_REFUSED}
     */
    static native int nativeFrame(long frameTimeNanos, int[] pixels);

    /** A touch in pixels, origin top-left; one pointer is the touch until it ends. */
    static native boolean nativeTouch(int pointerId, int phase, float x, float y);

    static native boolean nativeBackKey();

    /** The activity leaves the screen (onPause). */
    static native boolean nativePause();

    /** The activity is back (onResume). */
    static native boolean nativeResume();

    /** Ends the run and keeps the settings; every later call is refused. */
    static native boolean nativeShutdown();
}
