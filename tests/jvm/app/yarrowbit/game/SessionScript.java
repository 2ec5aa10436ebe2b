package app.yarrowbit.game;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * A runner script played through the host as a phone would play it: the
 * desktop runner's format (frames from 0 at 60 a second, points in design
 * units), each frame's lines carried out before that frame. While the app
 * is away the display sends no frames, but the script's frames go on.
 * Knows the lines a player's hands make: tap, down, move, up, key back,
 * background, foreground, shot and quit.
 */
final class SessionScript {
    private static final class Line {
        final long frame;
        final String[] words;
        final int number;

        Line(long frame, String[] words, int number) {
            this.frame = frame;
            this.words = words;
            this.number = number;
        }
    }

    private final List<Line> lines = new ArrayList<>();

    static SessionScript parse(String text) {
        SessionScript script = new SessionScript();
        int number = 0;
        for (String raw : text.split("\n", -1)) {
            number++;
            int comment = raw.indexOf('#');
            String line = (comment >= 0 ? raw.substring(0, comment) : raw).trim();
            if (line.isEmpty()) {
                continue;
            }
            String[] words = line.split("\\s+");
            if (words.length < 3 || !words[0].equals("at")) {
                throw new IllegalArgumentException("script line " + number + ": " + raw);
            }
            script.lines.add(new Line(Long.parseLong(words[1]), words, number));
        }
        return script;
    }

    static SessionScript read(Path file) throws IOException {
        return parse(Files.readString(file));
    }

    /**
     * Plays the script to its quit line (whose frame still runs, as on the
     * desktop) or its last line's frame; shots go to `shots`.
     *
     * @return the frame results, one for each frame the display sent
     */
    List<Integer> play(StandIn standIn, Path shots) throws IOException {
        List<Integer> results = new ArrayList<>();
        boolean away = false;
        boolean quit = false;
        int next = 0;
        for (long frame = 0; !quit && next < lines.size(); frame++) {
            List<String> frameShots = new ArrayList<>();
            for (; !quit && next < lines.size() && lines.get(next).frame <= frame; next++) {
                Line line = lines.get(next);
                switch (line.words[2]) {
                    case "quit":
                        quit = true;
                        break;
                    case "background":
                        Checks.check(standIn.host.onPause(), "pause taken, line " + line.number);
                        away = true;
                        break;
                    case "foreground":
                        Checks.check(standIn.host.onResume(), "resume taken, line " + line.number);
                        away = false;
                        break;
                    case "shot":
                        frameShots.add(line.words[3]);
                        break;
                    default:
                        carryOut(standIn, line);
                }
            }
            if (away) {
                standIn.skipFrame();
            } else {
                results.add(standIn.frame());
            }
            for (String shot : frameShots) {
                standIn.writePng(shots.resolve(shot));
            }
        }
        return results;
    }

    private static void carryOut(StandIn standIn, Line line) {
        String[] w = line.words;
        switch (w[2]) {
            case "tap":
                touch(standIn, line, GameActivity.TOUCH_BEGAN);
                touch(standIn, line, GameActivity.TOUCH_ENDED);
                break;
            case "down":
                touch(standIn, line, GameActivity.TOUCH_BEGAN);
                break;
            case "move":
                touch(standIn, line, GameActivity.TOUCH_MOVED);
                break;
            case "up":
                touch(standIn, line, GameActivity.TOUCH_ENDED);
                break;
            case "key":
                Checks.check(w[3].equals("back") && standIn.host.onBackPressed(), "key taken, line " + line.number);
                break;
            default:
                throw new IllegalArgumentException("script line " + line.number + ": no hand makes " + w[2]);
        }
    }

    private static void touch(StandIn standIn, Line line, int phase) {
        boolean taken = standIn.touchAt(phase, Float.parseFloat(line.words[3]), Float.parseFloat(line.words[4]));
        Checks.check(taken, "touch taken, line " + line.number);
    }
}
