import { useLocation } from 'react-router';
import { findPsikotesTopic, optionLetter } from './psikotesTopics';
import { BackLink, CardGrid, CheckCard, ContentPage, HighlightPanel, Hero, LinkRow, Section } from './PageParts';

/** One psychological-test topic, chosen by the path (the verbal topic for any unknown one). */
export function PsikotesTopicPage() {
  const path = useLocation().pathname;
  const topic = findPsikotesTopic(path);
  return (
    <ContentPage breadcrumb={[topic.parent, { label: topic.label, path }]} relatedTo={path}>
      <Hero badge={topic.badge} title={topic.title} lede={topic.desc} topic>
        <BackLink to="/psikotes">Kembali ke Katalog Psikotes</BackLink>
      </Hero>

      <Section title={`Cakupan Materi ${topic.label}`}>
        <CardGrid columns={2}>
          {topic.items.map((item) => (
            <CheckCard key={item.nama} title={item.nama}>
              <p className="check-card-text">{item.uraian}</p>
            </CheckCard>
          ))}
        </CardGrid>
      </Section>

      <Section title={`Contoh Soal ${topic.label} dan Pembahasannya`}>
        <ol className="example-list">
          {topic.contoh.map((example) => (
            <li key={example.soal}>
              <p>
                <strong>{example.soal}</strong>
              </p>
              <ul className="example-options">
                {example.pilihan.map((option, index) => (
                  <li key={option}>{`${optionLetter(index)}. ${option}`}</li>
                ))}
              </ul>
              <p className="muted">
                <strong>{`Jawaban: ${optionLetter(example.pilihan.indexOf(example.jawaban))}. ${example.jawaban}.`}</strong>{' '}
                {example.pembahasan}
              </p>
            </li>
          ))}
        </ol>
      </Section>

      <Section title={`Kiat Mengerjakan ${topic.label}`}>
        <ul>
          {topic.tips.map((tip) => (
            <li key={tip}>{tip}</li>
          ))}
        </ul>
        <p>
          Baca juga: <LinkRow links={topic.bacaan} />
        </p>
      </Section>

      <HighlightPanel title="Sistem Latihan Adaptif">
        <p>
          Setiap jawaban diklasifikasikan berdasarkan family soal. Jika akurasi Anda pada tipe ini menurun, sistem Lumra
          akan memberikan pengulangan terbimbing sampai Anda menguasainya.
        </p>
      </HighlightPanel>
    </ContentPage>
  );
}
