package app.yarrowbit.game;

import java.util.List;

/** The effects' sound-pool calls, on a pool that records them and loads when told. */
public final class EffectsTest {
    public static void main(String[] args) {
        RecordingPool pool = new RecordingPool();
        Effects effects = new Effects(pool);

        effects.play(1, "hit.wav", false, 1.5f, -0.5f, 0.8f);
        Checks.expectEqual(List.of("load hit.wav 1"), pool.take(), "an effect before its file has loaded waits");
        effects.loadCompleted(1, true);
        Checks.expectEqual(List.of("play 1 0.8 0.4 0 1.5"), pool.take(), "then starts, panned half left");

        effects.play(2, "hit.wav", true, 1, 1, 1);
        Checks.expectEqual(List.of("play 1 0.0 1.0 -1 1.0"), pool.take(), "a loaded file plays at once, looping");
        effects.setVolume(0.5f);
        Checks.expectEqual(List.of("volume 100 0.4 0.2", "volume 101 0.0 0.5"), pool.take(),
                "the effects volume reaches every effect playing");
        effects.stop(1);
        effects.stop(1);
        Checks.expectEqual(List.of("stop 100"), pool.take(), "a stop, once");

        effects.play(3, "coin.wav", false, 1, 0, 1);
        effects.play(4, "gone.wav", false, 1, 0, 1);
        effects.play(5, "coin.wav", false, 1, 0, 1);
        effects.stop(3);
        effects.loadCompleted(2, true);
        effects.loadCompleted(3, false);
        Checks.expectEqual(List.of("load coin.wav 2", "load gone.wav 3", "play 2 0.5 0.5 0 1.0"), pool.take(),
                "a load starts its file's waiting effects only, not one stopped meanwhile nor one whose load failed");
        effects.stopAll();
        Checks.expectEqual(List.of("stop 101", "stop 102"), pool.take(), "stopping all stops what plays");
        Checks.finish("effects: the sound pool's calls are right");
    }

    private EffectsTest() {}
}
