package app.yarrowbit.game;

import java.awt.image.BufferedImage;
import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;
import javax.imageio.ImageIO;

/**
 * A scripted session through the natives alone: the desktop runner plays the
 * script headless first, then the stand-in activity plays it in this JVM at
 * the same size and seed, and every screenshot must match the desktop's
 * pixel for pixel.
 *
 * <p>Usage: HostedSessionTest SCRIPT WORK_DIR RUNNER RES_DIR WIDTH HEIGHT SEED
 */
public final class HostedSessionTest {
    private static final Pattern SHOT = Pattern.compile("^at \\d+ shot (\\S+)", Pattern.MULTILINE);

    public static void main(String[] args) throws Exception {
        Path script = Path.of(args[0]);
        Path work = Work.fresh(Path.of(args[1]));
        Desktop desktop = new Desktop(Path.of(args[2]), Path.of(args[3]));
        Path resources = Path.of(args[3]);
        int width = Integer.parseInt(args[4]);
        int height = Integer.parseInt(args[5]);
        int seed = Integer.parseInt(args[6]);
        System.out.println("hosted session: seed " + seed + ", " + width + "x" + height);

        Path desktopShots = Files.createDirectories(work.resolve("desktop"));
        Checks.check(desktop.play(script, desktopShots, desktopShots.resolve("settings"), width, height, seed),
                "the desktop runner played the script (see " + desktopShots.resolve("desktop.log") + ")");

        Path hostShots = Files.createDirectories(work.resolve("jvm"));
        StandIn standIn = new StandIn();
        standIn.launch(resources, hostShots.resolve("settings"), seed, width, height);
        List<Integer> results = SessionScript.read(script).play(standIn, hostShots);
        Checks.check(!results.isEmpty() && Collections.frequency(results, GameActivity.FRAME_DRAWN) == results.size(),
                "every frame drawn: " + results);
        Checks.expectEqual(List.of(true), standIn.screenKeptOn, "the screen kept on");
        // The play button's click: once, at full level on both sides, without loop, at the recorded pitch.
        Checks.check(standIn.pool.calls().contains("load button.wav 1"), "the click loaded: " + standIn.pool.calls());
        Checks.check(standIn.pool.calls().contains("play 1 1.0 1.0 0 1.0"), "the click played: " + standIn.pool.calls());
        Checks.check(standIn.commands.contains("vidRequest "), "the game asked for a video: " + standIn.commands);
        Checks.check(standIn.host.onDestroy(), "shut down");

        int shots = 0;
        Matcher shot = SHOT.matcher(Files.readString(script));
        while (shot.find()) {
            compare(desktopShots.resolve(shot.group(1)), hostShots.resolve(shot.group(1)));
            shots++;
        }
        Checks.check(shots > 0, "the script takes shots");
        Checks.finish("hosted session: " + results.size() + " frames, " + shots
                + " screenshots the same as the desktop's pixel for pixel");
    }

    private static void compare(Path desktopShot, Path hostShot) throws IOException {
        BufferedImage expected = ImageIO.read(desktopShot.toFile());
        BufferedImage actual = ImageIO.read(hostShot.toFile());
        if (expected == null || actual == null) {
            Checks.check(false, "both screenshots readable: " + desktopShot + ", " + hostShot);
            return;
        }
        Checks.check(expected.getWidth() == actual.getWidth() && expected.getHeight() == actual.getHeight(),
                hostShot.getFileName() + ": the same size");
        List<String> differences = new ArrayList<>();
        int differing = 0;
        for (int y = 0; y < Math.min(expected.getHeight(), actual.getHeight()); y++) {
            for (int x = 0; x < Math.min(expected.getWidth(), actual.getWidth()); x++) {
                int want = expected.getRGB(x, y);
                int got = actual.getRGB(x, y);
                if (want != got) {
                    differing++;
                    if (differences.size() < 3) {
                        differences.add(String.format("(%d, %d) %08x for %08x", x, y, got, want));
                    }
                }
            }
        }
        Checks.check(differing == 0, hostShot.getFileName() + ": " + differing + " pixels differ " + differences);
    }

    private HostedSessionTest() {}
}
