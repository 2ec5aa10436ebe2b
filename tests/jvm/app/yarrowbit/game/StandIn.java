package app.yarrowbit.game;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import javax.imageio.ImageIO;

/**
 * Stands in for the phone's activity: wraps a GameHost as a real activity
 * would, with a display that ticks 60 times a second, a bridge host that
 * records the game's commands and answers none, and a sound pool that
 * records its calls and loads every file at once.
 */
final class StandIn implements GameActivity.Services {
    static final float DESIGN_HEIGHT = 2208;
    static final long VSYNC_NANOS = 1_000_000_000L / 60;

    final List<String> commands = new ArrayList<>();
    final List<Boolean> screenKeptOn = new ArrayList<>();
    final RecordingPool pool = new RecordingPool();
    final GameHost host;
    private long vsyncs = 0;

    StandIn() {
        Effects effects = new Effects(pool);
        pool.completeLoadsOn(effects);
        host = new GameHost(this, effects);
    }

    /** Names the directories and the surface: the game launches. */
    void launch(Path resources, Path settings, int seed, int width, int height) {
        Checks.check(host.onCreate(resources.toString(), settings.toString(), 60, "en", seed), "the host's set-up taken");
        Checks.check(host.onSurfaceChanged(width, height), "the surface taken");
    }

    /** One display frame, a tick after the last. */
    int frame() {
        return host.doFrame(vsyncs++ * VSYNC_NANOS);
    }

    /** Time passes without frames (the app is away). */
    void skipFrame() {
        vsyncs++;
    }

    /** A touch at a design-unit point, turned into the surface's pixels as a phone's screen reports them. */
    boolean touchAt(int phase, float x, float y) {
        float scale = host.height() / DESIGN_HEIGHT;
        return host.onTouch(0, phase, x * scale, host.height() - y * scale);
    }

    void writePng(Path file) throws IOException {
        BufferedImage image = new BufferedImage(host.width(), host.height(), BufferedImage.TYPE_INT_RGB);
        image.setRGB(0, 0, host.width(), host.height(), host.pixels(), 0, host.width());
        if (!ImageIO.write(image, "png", file.toFile())) {
            throw new IOException("no PNG writer");
        }
    }

    @Override
    public String command(String name, String argument) {
        commands.add(name + " " + argument);
        return "";
    }

    @Override
    public void keepScreenOn(boolean on) {
        screenKeptOn.add(on);
    }
}
