// The route table. Screens of the learning and content areas take the place of
// `NotFoundPage` here as they land.
import { Route } from 'react-router';
import { AccountPage } from '../account/AccountPage';
import { DeletionPendingPage } from '../account/DeletionPendingPage';
import { LoginPage } from '../signin/LoginPage';
import { RegisterPage } from '../signin/RegisterPage';
import { DesktopLayout } from './DesktopLayout';
import { HomeRoute } from './HomeRoute';
import { NotFoundPage } from './NotFoundPage';
import { RequireSignIn } from './RequireSignIn';

const Welcome = NotFoundPage;
const Dashboard = NotFoundPage;
const Catalog = NotFoundPage;
const SubjectPage = NotFoundPage;
const StudySession = NotFoundPage;
const Collections = NotFoundPage;
const Collection = NotFoundPage;
const Versus = NotFoundPage;
const SubjectLanding = NotFoundPage;
const ArticleIndex = NotFoundPage;
const PracticeSetArticle = NotFoundPage;
const GuideArticle = NotFoundPage;
const InfoPage = NotFoundPage;

export const appRoutes = (
  <Route path="/" element={<DesktopLayout />}>
    <Route path="login" element={<LoginPage />} />
    <Route path="register" element={<RegisterPage />} />
    <Route index element={<HomeRoute dashboard={<Dashboard />} welcome={<Welcome />} />} />
    <Route path="katalog" element={<Catalog />} />
    <Route path="settings" element={<RequireSignIn><AccountPage /></RequireSignIn>} />
    <Route path="account" element={<RequireSignIn><AccountPage /></RequireSignIn>} />
    <Route path="account/deletion-pending" element={<RequireSignIn><DeletionPendingPage /></RequireSignIn>} />
    <Route path="subjects/:id" element={<RequireSignIn><SubjectPage /></RequireSignIn>} />
    <Route path="study" element={<RequireSignIn><StudySession /></RequireSignIn>} />
    <Route path="soal-saya" element={<RequireSignIn><Collections /></RequireSignIn>} />
    <Route path="soal-saya/:id" element={<RequireSignIn><Collection /></RequireSignIn>} />
    <Route path="versus" element={<Versus />} />
    <Route path="versus/:code" element={<Versus />} />
    <Route path="psikotes" element={<SubjectLanding />} />
    <Route path="psikotes/:cluster" element={<SubjectLanding />} />
    <Route path="bahasa-jepang" element={<SubjectLanding />} />
    <Route path="bahasa-jepang/:cluster" element={<SubjectLanding />} />
    <Route path="bahasa-inggris" element={<SubjectLanding />} />
    <Route path="bahasa-inggris/grammar" element={<SubjectLanding />} />
    <Route path="matematika" element={<SubjectLanding />} />
    <Route path="artikel" element={<ArticleIndex />} />
    <Route path="artikel/psikotes" element={<ArticleIndex />} />
    <Route path="artikel/psikotes/spasial" element={<ArticleIndex />} />
    <Route path="artikel/psikotes/panduan" element={<ArticleIndex />} />
    <Route path="artikel/psikotes/spasial/:slug" element={<PracticeSetArticle />} />
    <Route path="artikel/psikotes/panduan/:slug" element={<GuideArticle />} />
    <Route path="tentang" element={<InfoPage />} />
    <Route path="kebijakan-privasi" element={<InfoPage />} />
    <Route path="syarat-ketentuan" element={<InfoPage />} />
    <Route path="*" element={<NotFoundPage />} />
  </Route>
);
