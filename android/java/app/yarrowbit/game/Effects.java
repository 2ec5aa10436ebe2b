package app.yarrowbit.game;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * The game's sound effects on a sound pool: the library's commands (effects
 * by id and file, with loop, pitch, pan, gain, and one effects volume for
 * all) turned into the calls of android.media.SoundPool, which {@link Pool}
 * mirrors. An effect asked for before its file has loaded starts when the
 * load completes, unless it was stopped first. Main thread only.
 */
public final class Effects {
    /** The SoundPool calls the effects need; a real activity passes them straight through. */
    public interface Pool {
        /** SoundPool.load(file, 1): the sound's id, 0 when refused. */
        int load(String file);

        /** SoundPool.play(sound, left, right, 1, loop, rate): the stream, 0 when it cannot play now. */
        int play(int sound, float left, float right, int loop, float rate);

        /** SoundPool.stop(stream). */
        void stop(int stream);

        /** SoundPool.setVolume(stream, left, right). */
        void setVolume(int stream, float left, float right);
    }

    /** Effects still remembered; older ones have long ended or been cut by the pool. */
    static final int REMEMBERED = 64;

    private static final class Effect {
        final String file;
        final boolean loop;
        final float pitch;
        final float pan;
        final float gain;
        int stream;

        Effect(String file, boolean loop, float pitch, float pan, float gain) {
            this.file = file;
            this.loop = loop;
            this.pitch = pitch;
            this.pan = pan;
            this.gain = gain;
        }
    }

    private final Pool pool;
    private final Map<String, Integer> sounds = new HashMap<>();
    private final Map<Integer, Boolean> loaded = new HashMap<>();
    private final Map<Integer, Effect> effects = new LinkedHashMap<Integer, Effect>() {
        private static final long serialVersionUID = 1L;

        @Override
        protected boolean removeEldestEntry(Map.Entry<Integer, Effect> eldest) {
            return size() > REMEMBERED;
        }
    };
    private float volume = 1;

    public Effects(Pool pool) {
        this.pool = pool;
    }

    /** From SoundPool.OnLoadCompleteListener: the sound is ready (status 0) or failed. */
    public void loadCompleted(int sound, boolean ok) {
        loaded.put(sound, ok);
        if (!ok) {
            return;
        }
        for (Map.Entry<Integer, Effect> waiting : effects.entrySet()) {
            Effect effect = waiting.getValue();
            if (effect.stream == 0 && sounds.getOrDefault(effect.file, 0) == sound) {
                start(effect);
            }
        }
    }

    void load(String file) {
        if (!sounds.containsKey(file)) {
            sounds.put(file, pool.load(file));
        }
    }

    void play(int id, String file, boolean loop, float pitch, float pan, float gain) {
        load(file);
        Effect effect = new Effect(file, loop, pitch, pan, gain);
        effects.put(id, effect);
        if (loaded.getOrDefault(sounds.get(file), false)) {
            start(effect);
        }
    }

    void stop(int id) {
        Effect effect = effects.remove(id);
        if (effect != null && effect.stream != 0) {
            pool.stop(effect.stream);
        }
    }

    void stopAll() {
        List<Integer> ids = new ArrayList<>(effects.keySet());
        for (int id : ids) {
            stop(id);
        }
    }

    void setVolume(float volume) {
        this.volume = volume;
        for (Effect effect : effects.values()) {
            if (effect.stream != 0) {
                pool.setVolume(effect.stream, left(effect), right(effect));
            }
        }
    }

    private void start(Effect effect) {
        effect.stream = pool.play(sounds.get(effect.file), left(effect), right(effect), effect.loop ? -1 : 0,
                effect.pitch);
    }

    // Pan moves the level away from the far side only, as on the desktop.
    private float left(Effect effect) {
        return effect.gain * volume * Math.min(1, Math.max(0, 1 - effect.pan));
    }

    private float right(Effect effect) {
        return effect.gain * volume * Math.min(1, Math.max(0, 1 + effect.pan));
    }
}
