package app.yarrowbit.game;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.TimeUnit;

/** The desktop runner `yarrowbit`, run for the JVM tests to compare with. */
final class Desktop {
    private final Path runner;
    private final Path resources;

    Desktop(Path runner, Path resources) {
        this.runner = runner;
        this.resources = resources;
    }

    /**
     * Plays `script` headless in `dir` (its shots land there), with scripted host answers and keys reaching the game
     * alone, as a phone's do; true on exit 0.
     */
    boolean play(Path script, Path dir, Path settings, int width, int height, int seed)
            throws IOException, InterruptedException {
        return run(dir, "--headless", "--no-focus", "--host", "scripted", "--size", width + "x" + height, "--seed",
                Integer.toString(seed), "--data-dir", settings.toString(), "--script", script.toString(), "--log",
                dir.resolve("desktop.log").toString()) == 0;
    }

    /** The stored value of `key` as `yarrowbit settings get` prints it; empty when missing. */
    String setting(Path settings, String key) throws IOException, InterruptedException {
        Path out = Files.createTempFile("yb-setting", ".txt");
        try {
            int code = runTo(out, settings.getParent(), "settings", "--data-dir", settings.toString(), "get", key);
            return code == 0 ? Files.readString(out, StandardCharsets.UTF_8).strip() : "";
        } finally {
            Files.delete(out);
        }
    }

    private int run(Path dir, String... args) throws IOException, InterruptedException {
        return runTo(dir.resolve("desktop.out"), dir, args);
    }

    private int runTo(Path out, Path dir, String... args) throws IOException, InterruptedException {
        List<String> command = new ArrayList<>();
        command.add(runner.toString());
        command.addAll(Arrays.asList(args));
        ProcessBuilder builder = new ProcessBuilder(command).directory(dir.toFile())
                .redirectErrorStream(true).redirectOutput(out.toFile());
        builder.environment().put("YB_RES_DIR", resources.toString());
        // The text table follows the locale; the host names English.
        builder.environment().put("LC_ALL", "C");
        Process process = builder.start();
        if (!process.waitFor(300, TimeUnit.SECONDS)) {
            process.destroyForcibly();
            return -1;
        }
        return process.exitValue();
    }
}
