package app.yarrowbit.game;

/**
 * Drives the game library the way an activity's life cycle does, in plain
 * values: a real activity forwards its onCreate, its surface's size, each
 * Choreographer frame, its touches, the back key, onPause, onResume and
 * onDestroy here, and shows the pixels each frame leaves in {@link #pixels()}.
 * android/README.md gives the exact calls. Main thread only.
 */
public final class GameHost {
    private final GameActivity activity = new GameActivity();
    private int width;
    private int height;
    private int[] pixels = new int[0];

    /**
     * Loads the library and starts it.
     *
     * @param services the activity's bridge services and screen flag
     * @param effects where sound effects go; may be null for none
     */
    public GameHost(GameActivity.Services services, Effects effects) {
        System.loadLibrary("yarrowbit");
        GameActivity.connect(services, effects);
        activity.nativeStartup();
    }

    /** Names the directories, the display's frame rate, the language and the seed of the run. */
    public boolean onCreate(String resources, String settings, float framesPerSecond, String language, int seed) {
        return GameActivity.nativeConfigure(resources, settings, framesPerSecond, language, seed);
    }

    /** The surface's size in pixels (SurfaceHolder.Callback.surfaceChanged); the first launches the game. */
    public boolean onSurfaceChanged(int width, int height) {
        if (!GameActivity.nativeSurface(width, height)) {
            return false;
        }
        this.width = width;
        this.height = height;
        pixels = new int[width * height];
        return true;
    }

    /**
     * One frame (Choreographer.FrameCallback.doFrame).
     *
     * @return {@link GameActivity#FRAME_DRAWN} when {@link #pixels()} holds a new frame,
     *     {@link GameActivity#FRAME_ENDED} when the activity should finish
     */
    public int doFrame(long frameTimeNanos) {
        return GameActivity.nativeFrame(frameTimeNanos, pixels);
    }

    /** One pointer's touch in pixels; phase is one of GameActivity's TOUCH_ codes. */
    public boolean onTouch(int pointerId, int phase, float x, float y) {
        return GameActivity.nativeTouch(pointerId, phase, x, y);
    }

    public boolean onBackPressed() {
        return GameActivity.nativeBackKey();
    }

    public boolean onPause() {
        return GameActivity.nativePause();
    }

    public boolean onResume() {
        return GameActivity.nativeResume();
    }

    /** Ends the run; the library cannot start again in this process. */
    public boolean onDestroy() {
        boolean taken = GameActivity.nativeShutdown();
        GameActivity.connect(null, null);
        return taken;
    }

    /** The last frame, width × height ARGB colours from the top-left; owned by this host. */
    public int[] pixels() {
        return pixels;
    }

    public int width() {
        return width;
    }

    public int height() {
        return height;
    }
}
