package app.yarrowbit.game;

import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;

/**
 * A sound pool that records its calls, a line each ("load FILE SOUND",
 * "play SOUND LEFT RIGHT LOOP RATE", "stop STREAM", "volume STREAM LEFT
 * RIGHT"), with sounds numbered from 1 and streams from 100. Its loads
 * complete when the test says, or at once on the effects it is given.
 */
final class RecordingPool implements Effects.Pool {
    private final List<String> calls = new ArrayList<>();
    private Effects loadingAtOnce;
    private int sounds = 0;
    private int streams = 99;

    /** Every later load completes at once, on `effects`. */
    void completeLoadsOn(Effects effects) {
        loadingAtOnce = effects;
    }

    /** The calls so far. */
    List<String> calls() {
        return new ArrayList<>(calls);
    }

    /** The calls since the last take. */
    List<String> take() {
        List<String> taken = calls();
        calls.clear();
        return taken;
    }

    @Override
    public int load(String file) {
        int sound = ++sounds;
        calls.add("load " + Path.of(file).getFileName() + " " + sound);
        if (loadingAtOnce != null) {
            loadingAtOnce.loadCompleted(sound, true);
        }
        return sound;
    }

    @Override
    public int play(int sound, float left, float right, int loop, float rate) {
        calls.add("play " + sound + " " + left + " " + right + " " + loop + " " + rate);
        return ++streams;
    }

    @Override
    public void stop(int stream) {
        calls.add("stop " + stream);
    }

    @Override
    public void setVolume(int stream, float left, float right) {
        calls.add("volume " + stream + " " + left + " " + right);
    }
}
