import { render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';

describe('MathText before the typesetter is loaded', () => {
  it('shows a formula as its characters, then typesets it once KaTeX has loaded', async () => {
    // A fresh module graph: the typesetter the test setup loaded is not there.
    vi.resetModules();
    const { MathText } = await import('./MathText');
    const { readyTypesetter } = await import('./typesetter');
    expect(readyTypesetter()).toBeNull();

    const { container } = render(<MathText text="Luas $x^2$ meter" />);
    expect(container.textContent).toBe('Luas x^2 meter');
    expect(container.querySelector('.katex')).toBeNull();

    await screen.findByText((_, element) => element?.classList.contains('katex') ?? false);
    expect(container.querySelector('.katex annotation')!.textContent).toBe('x^2');
    expect(readyTypesetter()).not.toBeNull();
  });

  it('does not load the typesetter for text without formulas', async () => {
    vi.resetModules();
    const { MathText } = await import('./MathText');
    const { readyTypesetter } = await import('./typesetter');
    const { container } = render(<MathText text="Harga 5 ribu" />);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(container.textContent).toBe('Harga 5 ribu');
    expect(readyTypesetter()).toBeNull();
  });
});
