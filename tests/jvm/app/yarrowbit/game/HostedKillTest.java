package app.yarrowbit.game;

import java.nio.file.Files;
import java.nio.file.Path;

/**
 * A JVM hosting the game is killed (SIGKILL) in mid-volley; a new JVM on the
 * same settings directory finds the saved board and fires the interrupted
 * volley again without a touch, and its turn leaves the store exactly as the
 * desktop runner leaves a copy of the same directory. The seed is fixed and
 * printed, and the kill lands at a fixed frame, so a failure replays.
 *
 * <p>Usage: HostedKillTest WORK_DIR RUNNER RES_DIR WIDTH HEIGHT SEED; the
 * children run as HostedKillTest fire|resume RES_DIR SETTINGS WIDTH HEIGHT SEED.
 */
public final class HostedKillTest {
    /** Play, then a volley aimed up and to the left; the kill comes 15 frames after the release. */
    private static final String FIRE = "at 10 tap 621 949\nat 150 down 621 1000\nat 155 move 400 1200\n"
            + "at 160 up 400 1200\nat 175 quit\n";
    /** Play, then nothing but frames until the turn is long over. */
    private static final String RESUME = "at 10 tap 621 949\nat 600 quit\n";
    private static final String IN_FLIGHT = "volley in flight";

    public static void main(String[] args) throws Exception {
        if (args[0].equals("fire") || args[0].equals("resume")) {
            child(args);
            return;
        }
        Path work = Work.fresh(Path.of(args[0]));
        Desktop desktop = new Desktop(Path.of(args[1]), Path.of(args[2]));
        String[] game = {args[2], work.resolve("settings").toString(), args[3], args[4], args[5]};
        Path settings = work.resolve("settings");
        System.out.println("killed host: seed " + args[5]);

        ChildJvm fire = ChildJvm.start(HostedKillTest.class, with("fire", game));
        boolean inFlight = fire.awaitLine(IN_FLIGHT, 120);
        int killed = fire.kill();
        fire.report("fire");
        Checks.check(inFlight, "the first JVM fired a volley");
        Checks.expectEqual(137, killed, "the first JVM's end (SIGKILL)");
        Checks.check(!desktop.setting(settings, "game_angle").matches("0?"), "the volley's angle is stored");
        Checks.expectEqual("1", desktop.setting(settings, "now_stage"), "the stage stored before the volley");
        String board = desktop.setting(settings, "BrickData");
        Checks.check(!board.isEmpty(), "a board is stored");
        Path desktopSettings = work.resolve("desktop").resolve("settings");
        Work.copyFiles(settings, desktopSettings);

        ChildJvm resume = ChildJvm.start(HostedKillTest.class, with("resume", game));
        int resumed = resume.finish();
        resume.report("resume");
        Checks.expectEqual(0, resumed, "the second JVM's end");
        Checks.check(resume.lines().contains("yarrowbit: " + board), "the second JVM found the stored board");
        Checks.expectEqual("2", desktop.setting(settings, "now_stage"), "the interrupted volley's turn is over");
        Checks.expectEqual("0", desktop.setting(settings, "game_angle"), "no volley in flight");

        Path script = Files.writeString(work.resolve("resume.script"), RESUME);
        Checks.check(desktop.play(script, work.resolve("desktop"), desktopSettings, Integer.parseInt(args[3]),
                Integer.parseInt(args[4]), Integer.parseInt(args[5])), "the desktop runner resumed its copy");
        for (String key : new String[] {"now_stage", "now_ball_count", "first_position_x", "BrickData"}) {
            Checks.expectEqual(desktop.setting(desktopSettings, key), desktop.setting(settings, key),
                    key + " as the desktop left it");
        }
        Checks.finish("killed host: the next JVM fired the interrupted volley again, as the desktop does");
    }

    private static String[] with(String mode, String[] game) {
        String[] args = new String[game.length + 1];
        args[0] = mode;
        System.arraycopy(game, 0, args, 1, game.length);
        return args;
    }

    /** One JVM's game: fire (then wait to be killed) or resume (then shut down). */
    private static void child(String[] args) throws Exception {
        StandIn standIn = new StandIn();
        standIn.launch(Path.of(args[1]), Path.of(args[2]), Integer.parseInt(args[5]), Integer.parseInt(args[3]),
                Integer.parseInt(args[4]));
        boolean fire = args[0].equals("fire");
        SessionScript.parse(fire ? FIRE : RESUME).play(standIn, Path.of(args[2]));
        if (fire) {
            System.out.println(IN_FLIGHT);
            // Killed long before this runs out; a lost parent must not leave it behind.
            Thread.sleep(120_000);
            System.exit(1);
        }
        Checks.check(standIn.host.onDestroy(), "shut down");
        Checks.finish("resumed");
    }

    private HostedKillTest() {}
}
