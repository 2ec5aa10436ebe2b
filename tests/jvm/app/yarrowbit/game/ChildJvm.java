package app.yarrowbit.game;

import java.io.BufferedReader;
import java.io.IOException;
import java.io.InputStreamReader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.TimeUnit;

/**
 * Another JVM like this one (the same class path, library path and JNI
 * checks) running one of the tests' main classes, its output and errors
 * read line by line as they come.
 */
final class ChildJvm {
    private final Process process;
    private final List<String> lines = new ArrayList<>();
    private final Thread reader;

    static ChildJvm start(Class<?> main, String... args) throws IOException {
        List<String> command = new ArrayList<>();
        command.add(Path.of(System.getProperty("java.home"), "bin", "java").toString());
        command.add("-Xcheck:jni");
        command.add("-Djava.library.path=" + System.getProperty("java.library.path"));
        command.add("-cp");
        command.add(System.getProperty("java.class.path"));
        command.add(main.getName());
        command.addAll(List.of(args));
        return new ChildJvm(new ProcessBuilder(command).redirectErrorStream(true).start());
    }

    private ChildJvm(Process process) {
        this.process = process;
        reader = new Thread(this::readLines);
        reader.start();
    }

    private void readLines() {
        try (BufferedReader in = new BufferedReader(
                new InputStreamReader(process.getInputStream(), StandardCharsets.UTF_8))) {
            for (String line = in.readLine(); line != null; line = in.readLine()) {
                synchronized (lines) {
                    lines.add(line);
                    lines.notifyAll();
                }
            }
        } catch (IOException ended) {
            // The child is gone; what it wrote is kept.
        }
    }

    /** Waits until the child writes `line`; false when it ends or the time runs out first. */
    boolean awaitLine(String line, long seconds) throws InterruptedException {
        long deadline = System.nanoTime() + TimeUnit.SECONDS.toNanos(seconds);
        synchronized (lines) {
            while (!lines.contains(line)) {
                long left = deadline - System.nanoTime();
                if (left <= 0 || (!process.isAlive() && !reader.isAlive())) {
                    return false;
                }
                lines.wait(Math.max(1, TimeUnit.NANOSECONDS.toMillis(left)));
            }
            return true;
        }
    }

    /** Kills the child with SIGKILL and returns its exit code. */
    int kill() throws InterruptedException {
        process.destroyForcibly();
        return finish();
    }

    /** Waits for the child's end (at most five minutes) and returns its exit code. */
    int finish() throws InterruptedException {
        if (!process.waitFor(300, TimeUnit.SECONDS)) {
            process.destroyForcibly();
        }
        reader.join();
        return process.waitFor();
    }

    /** Everything the child wrote, a line each; after finish() or kill(). */
    List<String> lines() {
        synchronized (lines) {
            return new ArrayList<>(lines);
        }
    }

    /** Echoes the child's lines, each under `name`, and fails on a JNI complaint among them. */
    void report(String name) {
        for (String line : lines()) {
            System.out.println(name + "| " + line);
            boolean complaint = line.contains("WARNING in native method") || line.contains("WARNING: JNI")
                    || line.contains("FATAL ERROR");
            Checks.check(!complaint, name + " made no JNI complaint");
        }
    }
}
