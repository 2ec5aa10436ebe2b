package app.yarrowbit.game;

import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * Wrong calls from the host, in a JVM of their own: each is refused, with
 * one log line saying why, the JVM does not crash, and the calls after it
 * work as before.
 *
 * <p>Usage: HostMisuseTest WORK_DIR RES_DIR; the child runs as HostMisuseTest
 * wrong WORK_DIR RES_DIR.
 */
public final class HostMisuseTest {
    private static final int WIDTH = 54;
    private static final int HEIGHT = 96;

    /** The refusals the child's wrong calls log, in order. */
    private static final List<String> REFUSALS = List.of(
            "hosted: frame refused: the library has not started",
            "hosted: start-up refused: it has run already",
            "hosted: surface refused: the host has not named its directories",
            "hosted: configure refused: a frame tick of 0 a second (1 to 1000)",
            "hosted: frame refused: the surface is not named yet",
            "platform: host view of 0x96 refused: each side must be 1 to 8192 pixels",
            "platform: host view of -54x-96 refused: each side must be 1 to 8192 pixels",
            "hosted: touch refused: unknown phase 9",
            "hosted: frame refused: no pixel buffer",
            "hosted: frame refused: a buffer of 5183 pixels, the 54x96 surface needs 5184",
            "hosted: frame refused: called from another thread than start-up's",
            "hosted: frame refused: the library has shut down",
            "hosted: touch refused: the library has shut down",
            "hosted: shut-down refused: the library has shut down",
            "hosted: start-up refused: the library has shut down");

    public static void main(String[] args) throws Exception {
        if (args[0].equals("wrong")) {
            makeWrongCalls(Path.of(args[1]), Path.of(args[2]));
            return;
        }
        Path work = Work.fresh(Path.of(args[0]));
        ChildJvm child = ChildJvm.start(HostMisuseTest.class, "wrong", work.toString(), args[1]);
        int code = child.finish();
        child.report("wrong");
        Checks.expectEqual(0, code, "the JVM's end after the wrong calls");
        List<String> lines = child.lines();
        int from = 0;
        for (String refusal : REFUSALS) {
            int at = lines.subList(from, lines.size()).indexOf(refusal);
            Checks.check(at >= 0, "logged in order: " + refusal);
            from = at >= 0 ? from + at + 1 : from;
        }
        Checks.finish("wrong host calls: every one refused and logged, no crash");
    }

    private static void makeWrongCalls(Path work, Path resources) throws Exception {
        long vsync = StandIn.VSYNC_NANOS;
        System.loadLibrary("yarrowbit");
        refused(GameActivity.nativeFrame(0, new int[1]) == GameActivity.FRAME_REFUSED, "a frame before start-up");
        StandIn standIn = new StandIn();
        GameHost host = standIn.host;
        new GameActivity().nativeStartup();
        refused(!GameActivity.nativeSurface(WIDTH, HEIGHT), "a surface before the directories");
        String settings = Files.createDirectories(work.resolve("settings")).toString();
        refused(!host.onCreate(resources.toString(), settings, 0, "en", 1), "a frame rate of 0");
        Checks.check(host.onCreate(resources.toString(), settings, 60, "en", 1), "the set-up taken");
        refused(GameActivity.nativeFrame(0, new int[WIDTH * HEIGHT]) == GameActivity.FRAME_REFUSED,
                "a frame before the surface");
        refused(!host.onSurfaceChanged(0, HEIGHT), "a zero width");
        refused(!host.onSurfaceChanged(-WIDTH, -HEIGHT), "a negative size");
        Checks.check(host.onSurfaceChanged(WIDTH, HEIGHT), "the surface taken");
        refused(!host.onTouch(0, 9, 1, 1), "a touch of an unknown phase");
        refused(GameActivity.nativeFrame(vsync, null) == GameActivity.FRAME_REFUSED, "a null buffer");
        refused(GameActivity.nativeFrame(vsync, new int[WIDTH * HEIGHT - 1]) == GameActivity.FRAME_REFUSED,
                "a buffer too small");
        AtomicInteger elsewhere = new AtomicInteger(-1);
        Thread other = new Thread(() -> elsewhere.set(GameActivity.nativeFrame(vsync, new int[WIDTH * HEIGHT])));
        other.start();
        other.join();
        refused(elsewhere.get() == GameActivity.FRAME_REFUSED, "a frame from another thread");
        Checks.expectEqual(GameActivity.FRAME_DRAWN, host.doFrame(2 * vsync), "a frame after the wrong calls");
        Checks.check(host.onDestroy(), "shut down");
        refused(host.doFrame(3 * vsync) == GameActivity.FRAME_REFUSED, "a frame after shut-down");
        refused(!host.onTouch(0, GameActivity.TOUCH_BEGAN, 1, 1), "a touch after shut-down");
        refused(!host.onDestroy(), "a second shut-down");
        new GameActivity().nativeStartup();
        Checks.finish("wrong calls made");
    }

    private static void refused(boolean ok, String what) {
        Checks.check(ok, what + " is refused");
    }

    private HostMisuseTest() {}
}
